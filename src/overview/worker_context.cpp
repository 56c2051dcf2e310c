#include "overview/worker_context.h"

#include <utility>

namespace sm {

MessageAnswer NoteUiHost::ShowMessage(const std::string& text, MessageKind, unsigned buttons) {
  notes_.push_back(text);
  if (buttons & kButtonOk) return MessageAnswer::Ok;
  if (buttons & kButtonNo) return MessageAnswer::No;
  return MessageAnswer::Cancel;
}

bool NoteUiHost::ShowCheckMessage(const std::string& text, const std::string&, bool checked) {
  notes_.push_back(text);
  return checked;
}

std::vector<std::string> NoteUiHost::TakeNotes() { return std::exchange(notes_, {}); }

WorkerContext::WorkerContext(const AppContext& program) : ctx_(ui_, program.clock, program.env) {
  ctx_.formats = program.formats;
  ctx_.folders = program.folders;
  ctx_.command_line = program.command_line;
  // Two threads would write the same dump files.
  ctx_.command_line.catalogue_dump = false;
  ctx_.command_line.rows_dump = false;
  ctx_.startup = program.startup;
  if (program.global_template) ctx_.global_template = std::make_unique<IniFile>(*program.global_template);
  ctx_.default_template = program.default_template;
}

}  // namespace sm
