#pragma once
// A dialog's keys stored together: while an IniUpdate is open on a store, its writes change the
// store only (reads see them; the file keeps its old content); commit() - or the end of the
// update's scope - rewrites the file once, atomically, so a crash or a kill never leaves half of
// the keys stored (two BIBER versions chosen at once). Updates on one store nest; the outermost
// writes. A failed rewrite returns false with the reason, and the store shows the file again.
#include <string>

#include "support/IniFile.h"

namespace fm {

class IniUpdate {
public:
    explicit IniUpdate(IniFile& ini);
    ~IniUpdate();
    IniUpdate(const IniUpdate&) = delete;
    IniUpdate& operator=(const IniUpdate&) = delete;
    bool commit(std::string* error = nullptr);

private:
    IniFile& ini_;
    bool open_ = true;
};

} // namespace fm
