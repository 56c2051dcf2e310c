/*
 * Builds a per-thread application context whose UI never waits for an answer and keeps each
 * message as a note, at most kMaxNotes of them, with a count of the rest.
 */
#include "overview/worker_context.h"

#include <string>
#include <utility>

namespace sm {

void NoteUiHost::Note(const std::string& text) {
  if (notes_.size() < kMaxNotes)
    notes_.push_back(text);
  else
    ++dropped_;
}

MessageAnswer NoteUiHost::ShowMessage(const std::string& text, MessageKind, unsigned buttons) {
  Note(text);
  // Ok comes first, then No, then Cancel, whichever the buttons allow.
  if (buttons & kButtonOk) return MessageAnswer::Ok;
  if (buttons & kButtonNo) return MessageAnswer::No;
  return MessageAnswer::Cancel;
}

bool NoteUiHost::ShowCheckMessage(const std::string& text, const std::string&, bool checked) {
  Note(text);
  return checked;
}

std::vector<std::string> NoteUiHost::TakeNotes() {
  // With 100 kept and 5 dropped, a 101st line "5 more messages not kept" is added and the count
  // starts again at 0.
  if (dropped_ > 0) notes_.push_back(std::to_string(std::exchange(dropped_, 0)) + " more messages not kept");
  return std::exchange(notes_, {});
}

WorkerContext::WorkerContext(const AppContext& program) : ctx_(ui_, program.clock, program.env) {
  ctx_.formats = program.formats;
  ctx_.folders = program.folders;
  ctx_.command_line = program.command_line;
  // Two threads would write the same dump files.
  ctx_.command_line.catalogue_dump = false;
  ctx_.command_line.rows_dump = false;
  ctx_.startup = program.startup;
  // Copied, so this thread has a global template of its own.
  if (program.global_template) ctx_.global_template = std::make_unique<IniFile>(*program.global_template);
  ctx_.default_template = program.default_template;
}

}  // namespace sm
