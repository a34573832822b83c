// Scope guards: whatever a function takes and must give back is held by an object whose destructor
// gives it back, on every path out.
#pragma once

#include <utility>

#include "zem/errmsg.h"

namespace zem {

// Runs a function when the scope ends, unless dismissed.
template <class F>
class ScopeExit {
 public:
  explicit ScopeExit(F f) : f_(std::move(f)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() {
    if (armed_) f_();
  }
  void dismiss() { armed_ = false; }

 private:
  F f_;
  bool armed_ = true;
};

// An error frame open for the length of a scope; handlers pushed through it are popped with it.
class ErrorFrame {
 public:
  explicit ErrorFrame(intptr_t object = 0, BOOLEAN allowed = TRUE) {
    zemv_errfrm_init(&frame_, object, allowed);
  }
  ErrorFrame(const ErrorFrame&) = delete;
  ErrorFrame& operator=(const ErrorFrame&) = delete;
  ~ErrorFrame() {
    if (pushed_) zemv_errmsg_pop_handler(pushed_);
    zemv_errfrm_destroy(&frame_);
  }

  // Pushes one handler on this frame for the rest of its life.
  void push(ERRMSG_HANDLER handler, intptr_t data = 0) {
    zemv_errmsg_push_handler(handler, data);
    if (!pushed_) pushed_ = handler;
  }

  ZEM_ERRFRAME* get() { return &frame_; }

 private:
  ZEM_ERRFRAME frame_;
  ERRMSG_HANDLER pushed_ = nullptr;
};

// A handler that takes every message: reports inside a frame that pushes it are swallowed.
inline BOOLEAN swallow_report(ZEM_ERRMSG*, intptr_t) { return TRUE; }

}  // namespace zem
