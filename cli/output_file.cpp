#include "output_file.h"

#include <cerrno>
#include <cstring>
#include <iostream>

namespace {

std::string cannotWrite(const std::string& path, int err) {
  return "cannot write the report " + path + ": " + std::strerror(err);
}

}  // namespace

OutputFile::~OutputFile() {
  if (file_) std::fclose(file_);
}

std::string OutputFile::open(const std::string& path, char lead) {
  path_ = path;
  lead_ = lead;
  if (path == "-") {
    toStdout_ = true;
    return "";
  }
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) return cannotWrite(path, errno);
  if (std::fputc(lead, file_) == EOF || std::fflush(file_) != 0) {
    const int err = errno;
    std::fclose(file_);
    file_ = nullptr;
    return cannotWrite(path, err);
  }
  return "";
}

std::string OutputFile::finish(const std::string& text) {
  if (toStdout_) {
    std::cout << text << std::flush;
    return "";
  }
  if (!file_) return "";
  // The lead went out at the open; a text that does not begin with it is written whole after it.
  const std::size_t from = !text.empty() && text[0] == lead_ ? 1 : 0;
  const bool written = std::fwrite(text.data() + from, 1, text.size() - from, file_) == text.size() - from;
  int err = written ? 0 : errno;
  const bool closed = std::fclose(file_) == 0;
  if (!closed && err == 0) err = errno;
  file_ = nullptr;
  if (written && closed) return "";
  return cannotWrite(path_, err ? err : EIO);
}
