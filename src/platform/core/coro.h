// The one place that includes coroutine support, so a toolchain with only
// <experimental/coroutine> can switch here.
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
namespace zv::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace zv::coro
#else
#include <experimental/coroutine>
namespace zv::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace zv::coro
#endif
