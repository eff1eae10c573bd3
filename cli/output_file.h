#pragma once
// A file that an output of a long run goes to, opened at the run's start so that a place that
// cannot be written fails before the run rather than after it; "-" is standard output.
#include <cstdio>
#include <string>

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens `path` for writing; "" or the system's reason. `lead` is the character the output is
  // known to begin with: it is written and flushed at once, so a target that takes the open but
  // refuses every write (a file of /proc, a full disk) fails now too.
  std::string open(const std::string& path, char lead);
  bool isOpen() const { return file_ != nullptr || toStdout_; }
  bool toStdout() const { return toStdout_; }
  // Writes `text` (which begins with the lead) and closes the file, which then replaces `path`
  // whole; "" or the system's reason.
  std::string finish(const std::string& text);

 private:
  std::string path_;
  std::string writing_;  // the file written: "<path>.part" until the rename, or path itself
  std::FILE* file_ = nullptr;
  bool toStdout_ = false;
  char lead_ = 0;
};
