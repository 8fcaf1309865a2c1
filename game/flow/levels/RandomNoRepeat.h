#pragma once

#include <vector>

namespace Infrastructure {

// A bag of 0 .. count-1 drawn at random without replacement and refilled when empty; the value
// drawn last is held back at the start of each refill, so no value comes twice in a row.
class RandomNoRepeat {
public:
    void Init(int value);
    // A value from the bag at a uniformly random place (engine random).
    int GetAvailable();
    // The value at that place in the bag; -1 for a place outside 0 .. count-1.
    int GetAvailableAtId(int id);

    int Count() const { return _count; }
    int Last() const { return _last; }
    int Iteration() const { return _iteration; }
    const std::vector<int>& Available() const { return _available; }

private:
    void Refill();

    std::vector<int> _available;
    int _count = 0;
    int _last = 0;
    int _iteration = 0;
    int _requestNum = 0;
};

} // namespace Infrastructure
