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
    // The elements left in the run of the current one, itself included, and operand `op`'s step
    // within it in bytes.
    std::size_t runLeft() const { return static_cast<std::size_t>(left_); }
    std::ptrdiff_t step(std::size_t op) const { return steps_[op]; }
    // `count` elements on, no more than runLeft().
    void advanceBy(std::size_t count) {
        if (count == 0) {
            return;
        }
        const auto within = static_cast<std::ptrdiff_t>(count);
        if (within < left_) {
            left_ -= within;
            for (std::size_t op = 0; op < operands_; ++op) {
                current_[op] += within * steps_[op];
            }
        } else {
            left_ = 0;
            if (next_(iterator_) != 0) {
                startRun();
            }
        }
    }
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
