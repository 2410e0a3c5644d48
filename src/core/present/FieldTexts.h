#pragma once
// The displayed texts of a set of fields named by an enum (0 .. Count-1), Windows-1252 bytes. A
// field never filled reads as an empty text and is left out of forEachFilled: a window leaves such
// a field as it was, so "filled with an empty text" and "not touched" stay two different things.
#include <array>
#include <bitset>
#include <cstddef>
#include <string>
#include <utility>

namespace fm {

template <class Field, size_t Count>
class FieldTexts {
public:
    const std::string& get(Field field) const { return texts_[index(field)]; }
    bool filled(Field field) const { return filled_[index(field)]; }
    void set(Field field, std::string text) {
        texts_[index(field)] = std::move(text);
        filled_.set(index(field));
    }
    // fn(Field, const std::string&) for every filled field, in the order of the enum.
    template <class Fn> void forEachFilled(Fn&& fn) const {
        for (size_t i = 0; i < Count; ++i)
            if (filled_[i]) fn(static_cast<Field>(i), texts_[i]);
    }

private:
    static size_t index(Field field) { return static_cast<size_t>(field); }
    std::array<std::string, Count> texts_;
    std::bitset<Count> filled_;
};

} // namespace fm
