#pragma once
// Answers the modal windows run through VYXExecModal with `answer` for the
// life of the object (tests linking the ui library).

#include "ui/UVYXDialogs.h"

struct ModalAnswer {
  explicit ModalAnswer(TVYXModalHook answer) { VYXSetModalHook(std::move(answer)); }
  ~ModalAnswer() { VYXSetModalHook({}); }
  ModalAnswer(const ModalAnswer&) = delete;
  ModalAnswer& operator=(const ModalAnswer&) = delete;
};
