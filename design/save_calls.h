#pragma once
// The one system call of a save that the tests replace, to see what a full
// disk does to it without filling one. Private to design/ and its tests.

#include <sys/types.h>

#include <cstddef>

namespace tuner::design_detail {

using WriteCall = ssize_t (*)(int fd, const void* data, std::size_t size);

// What a save writes its text with: ::write, unless a test set another.
extern WriteCall saveWrite;

}  // namespace tuner::design_detail
