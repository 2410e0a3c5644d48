#include "core/model/CDischarge.h"

#include "support/Numbers.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace fm {

bool CDischarge::SetPowerLawExponent(int exponent) {
    if (exponent == 0 || exponent == -1) return false;
    if (exponent < INT16_MIN || exponent > INT16_MAX) return false;
    powerLawExponent_ = static_cast<int16_t>(exponent);
    return true;
}

namespace {
// Positions are compared in hundredths. The product is a float, as the positions are.
int32_t hundredths(float position) { return roundInt(position * 100.0f); }
} // namespace

void CDischarge::AddVertical(MeasuredVertical vertical) {
    if (vertical.valid == 0) return;
    // A vertical measured again at the same place replaces the earlier one.
    const int64_t newPos = hundredths(vertical.position);
    for (auto it = verticals_.begin(); it != verticals_.end(); ++it) {
        const int64_t pos = hundredths(it->position);
        if (vertical.index != -1 && pos - newPos < 1 && newPos - pos < 1) {
            *it = std::move(vertical);
            return;
        }
        if (it->position > vertical.position) {
            verticals_.insert(it, std::move(vertical));
            return;
        }
    }
    verticals_.push_back(std::move(vertical));
}

void CDischarge::AddVerticals(std::vector<MeasuredVertical> added) {
    const auto byPosition = [](const MeasuredVertical& a, const MeasuredVertical& b) { return a.position < b.position; };
    const auto noPosition = [](const MeasuredVertical& v) { return std::isnan(v.position); };
    // The search below needs a list ascending by position: true for one built by AddVertical
    // without positions that are not numbers. Anything else takes the one-by-one way.
    size_t done = 0;
    if (std::is_sorted(verticals_.begin(), verticals_.end(), byPosition) &&
        std::none_of(verticals_.begin(), verticals_.end(), noPosition)) {
        // Ascending positions give ascending hundredths, so the verticals at one hundredth are a
        // run; a vertical that replaces takes the run's first one, as AddVertical does.
        std::multimap<float, MeasuredVertical> list;
        for (auto& v : verticals_) list.emplace_hint(list.end(), v.position, std::move(v));
        for (; done < added.size(); ++done) {
            MeasuredVertical& v = added[done];
            if (v.valid == 0) continue;
            if (std::isnan(v.position)) break;
            const float x = v.position;
            const auto after = list.upper_bound(x); // the first vertical further along
            if (v.index != -1) {
                const int32_t k = hundredths(x);
                auto first = after;
                while (first != list.begin() && hundredths(std::prev(first)->first) == k) --first;
                if (first == after && (after == list.end() || hundredths(after->first) != k)) first = list.end();
                if (first != list.end()) {
                    const auto next = std::next(first);
                    // Taking the place of one further along would leave the list out of order.
                    if (next != list.end() && next->first < x) break;
                    auto node = list.extract(first);
                    node.key() = x;
                    node.mapped() = std::move(v);
                    list.insert(next, std::move(node));
                    continue;
                }
            }
            list.emplace_hint(after, x, std::move(v));
        }
        verticals_.clear();
        verticals_.reserve(list.size());
        for (auto& entry : list) verticals_.push_back(std::move(entry.second));
    }
    for (; done < added.size(); ++done) AddVertical(std::move(added[done]));
}

} // namespace fm
