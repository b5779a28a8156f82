/*
 * Serves each kind of dialog from its own first-in, first-out queue of answers and appends a
 * record of the request to one list shared by the kinds, so the order in which they appeared is
 * kept. An answer is taken before the record is stored, because taking it also sets the record's
 * scripted flag, which the unscripted count reads later. Answers must be queued before the code
 * under test asks; a request never waits for one.
 */
#include "platform/ui/recording_dialogs.h"

#include <algorithm>

namespace kapro::ui {

RecordingDialogs& RecordingDialogs::Answer(ModalResult answer) {
  messages_.push_back(answer);
  return *this;
}
RecordingDialogs& RecordingDialogs::AnswerInput(std::optional<std::string> answer) {
  inputs_.push_back(std::move(answer));
  return *this;
}
RecordingDialogs& RecordingDialogs::AnswerFile(std::optional<std::string> answer) {
  files_.push_back(std::move(answer));
  return *this;
}
RecordingDialogs& RecordingDialogs::AnswerPrint(std::optional<PrintSettings> answer) {
  prints_.push_back(std::move(answer));
  return *this;
}

std::vector<MessageRequest> RecordingDialogs::Messages() const {
  std::vector<MessageRequest> result;
  for (const Shown& s : shown_)
    if (s.kind == Shown::Kind::Message) result.push_back(s.message);
  return result;
}

int RecordingDialogs::Unscripted() const {
  return int(
      std::count_if(shown_.begin(), shown_.end(), [](const Shown& s) { return !s.scripted; }));
}

bool RecordingDialogs::ScriptDone() const {
  return messages_.empty() && inputs_.empty() && files_.empty() && prints_.empty();
}

// The flag is written on both paths. For the queues of optionals the result has two levels: an
// empty outer optional means the script ran out, a filled one holding nullopt means a scripted
// cancel.
template <class T>
std::optional<T> RecordingDialogs::Next(std::deque<T>& queue, bool& scripted) {
  scripted = !queue.empty();
  if (!scripted) return std::nullopt;
  T answer = std::move(queue.front());
  queue.pop_front();
  return answer;
}

ModalResult RecordingDialogs::Message(const MessageRequest& request) {
  Shown shown;
  shown.message = request;
  std::optional<ModalResult> answer = Next(messages_, shown.scripted);
  shown_.push_back(shown);
  if (answer) return *answer;
  // The order matters: with Yes, No and Cancel on offer the result is Cancel, with Yes and No it
  // is No.
  for (ModalResult escape : {ModalResult::Cancel, ModalResult::No})
    if (std::find(request.buttons.begin(), request.buttons.end(), escape) != request.buttons.end())
      return escape;
  // Several buttons with neither of those, or an empty list, give Cancel although it was not
  // offered.
  return request.buttons.size() == 1 ? request.buttons.front() : ModalResult::Cancel;
}

std::optional<std::string> RecordingDialogs::Input(const std::string& caption,
                                                   const std::string& prompt,
                                                   const std::string& value) {
  Shown shown;
  shown.kind = Shown::Kind::Input;
  shown.caption = caption;
  shown.prompt = prompt;
  shown.value = value;
  auto answer = Next(inputs_, shown.scripted);
  shown_.push_back(shown);
  // Flattens the two levels: a scripted cancel and a missing answer both return nullopt, and only
  // the record's scripted flag tells them apart.
  return answer.value_or(std::nullopt);
}

std::optional<std::string> RecordingDialogs::ChooseFile(const FileRequest& request) {
  Shown shown;
  shown.kind = Shown::Kind::File;
  shown.file = request;
  auto answer = Next(files_, shown.scripted);
  shown_.push_back(shown);
  return answer.value_or(std::nullopt);
}

std::optional<PrintSettings> RecordingDialogs::Print(const PrintSettings& settings) {
  Shown shown;
  shown.kind = Shown::Kind::Print;
  shown.print = settings;
  auto answer = Next(prints_, shown.scripted);
  shown_.push_back(shown);
  return answer.value_or(std::nullopt);
}

// The path is recorded even when opens is false, so a test can check the attempt as well as the
// failure.
bool RecordingDialogs::OpenDocument(const std::string& path) {
  opened.push_back(path);
  return opens;
}
bool RecordingDialogs::PrintDocument(const std::string& path) {
  printed.push_back(path);
  return true;
}

}  // namespace kapro::ui
