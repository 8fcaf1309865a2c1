#include "flow/levels/RandomNoRepeat.h"

#include <algorithm>

#include "Engine/Random.h"

namespace Infrastructure {

void RandomNoRepeat::Init(int value) {
    _iteration = 0;
    _count = value;
    Refill();
}

void RandomNoRepeat::Refill() {
    _requestNum = 0;
    _available.clear();
    for (int i = 0; i < _count; ++i)
        _available.push_back(i);
    ++_iteration;
    if (_count >= 2 && _iteration >= 2) {
        auto it = std::find(_available.begin(), _available.end(), _last);
        if (it != _available.end()) _available.erase(it);
    }
}

int RandomNoRepeat::GetAvailable() {
    if (_available.empty()) Refill();
    // An empty bag (count 0 or less) draws place 0, which is outside it.
    return GetAvailableAtId(Engine::Random::Range(0, static_cast<int>(_available.size())));
}

int RandomNoRepeat::GetAvailableAtId(int id) {
    if (id < 0 || id >= _count) return -1;
    if (_available.empty() || static_cast<int>(_available.size()) <= id) Refill();
    if (static_cast<int>(_available.size()) <= id) return -1;
    const int value = _available[static_cast<size_t>(id)];
    _available.erase(_available.begin() + id);
    // The held-back value is drawable again once something else has been drawn.
    if (_requestNum == 0 && _iteration >= 2 && _count >= 2) _available.push_back(_last);
    ++_requestNum;
    _last = value;
    return value;
}

} // namespace Infrastructure
