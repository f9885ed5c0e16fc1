#pragma once
// Where each operand's element of a call is, element after element in C order over the
// broadcast shape: numpy's own iterator (broadcast_positions.h), used by the element loop
// without the interpreter. The iterator hands over runs of elements, each operand with its own
// step; stepping within a run and reading are inline, since they come once an element.

#include <cstddef>

// numpy's iterator, as numpy's headers declare it.
struct NpyIter_InternalOnly;

namespace varnosk::python {

class ElementPositions {
  public:
    static constexpr std::size_t maxOperands = 4;

    virtual ~ElementPositions() = default;

    // To element `begin` (C order); the elements up to `end` follow.
    virtual void seek(std::size_t begin, std::size_t end) = 0;
    // The first byte of operand `op`'s element.
    const char* at(std::size_t op) const { return current_[op]; }
    void advance() {
        if (--left_ > 0) {
            for (std::size_t op = 0; op < operands_; ++op) {
                current_[op] += steps_[op];
            }
        } else if (next_(iterator_) != 0) {
            startRun();
        }
    }

  protected:
    using Next = int (*)(NpyIter_InternalOnly*);

    // The run the iterator stands at.
    void startRun() {
        for (std::size_t op = 0; op < operands_; ++op) {
            current_[op] = starts_[op];
            steps_[op] = runSteps_[op];
        }
        left_ = *runLength_;
    }

    NpyIter_InternalOnly* iterator_ = nullptr;
    Next next_ = nullptr;
    std::size_t operands_ = 0;
    // The iterator's own: where each run starts, its steps and its length.
    char** starts_ = nullptr;
    const std::ptrdiff_t* runSteps_ = nullptr;
    const std::ptrdiff_t* runLength_ = nullptr;

  private:
    char* current_[maxOperands] = {};
    std::ptrdiff_t steps_[maxOperands] = {};
    std::ptrdiff_t left_ = 0;
};

}  // namespace varnosk::python
