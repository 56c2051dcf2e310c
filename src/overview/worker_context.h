// A context of its own for a thread that opens sites beside the program's
// thread: the program's context is never touched from there.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/app_context.h"

namespace sm {

// Answers every question with its default and keeps what would have been
// told, for the program's thread to log afterwards: the first kMaxNotes
// since the last TakeNotes, then how many more there were.
class NoteUiHost : public UiHost {
 public:
  static constexpr size_t kMaxNotes = 100;

  void ShowStatus(const std::string&) override {}
  void ShowProgress(int, int) override {}
  void SetBusy(bool) override {}
  MessageAnswer ShowMessage(const std::string& text, MessageKind kind, unsigned buttons) override;
  std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  bool ShowCheckMessage(const std::string& text, const std::string&, bool checked) override;
  bool StartProgram(const std::string&, const std::vector<std::string>&) override { return false; }
  bool Attended() const override { return false; }

  // What was told since the last call.
  std::vector<std::string> TakeNotes();

 private:
  void Note(const std::string& text);

  std::vector<std::string> notes_;
  size_t dropped_ = 0;
};

// Made on the program's thread from its context: the settings that opening
// a site and computing reports read, copied, and a template of its own.
// The clock is shared (reading it changes nothing).
class WorkerContext {
 public:
  explicit WorkerContext(const AppContext& program);
  WorkerContext(const WorkerContext&) = delete;
  WorkerContext& operator=(const WorkerContext&) = delete;

  AppContext& ctx() { return ctx_; }
  std::vector<std::string> TakeNotes() { return ui_.TakeNotes(); }

 private:
  NoteUiHost ui_;
  AppContext ctx_;
};

}  // namespace sm
