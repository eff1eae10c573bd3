#include "output_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include <unistd.h>

namespace {

std::string cannotWrite(const std::string& path, int err) {
  return "cannot write the report " + path + ": " + std::strerror(err);
}

}  // namespace

OutputFile::~OutputFile() {
  if (!file_) return;
  std::fclose(file_);
  // Never finished: the target keeps what it held.
  if (!writing_.empty() && writing_ != path_) std::remove(writing_.c_str());
}

std::string OutputFile::open(const std::string& path, char lead) {
  path_ = path;
  lead_ = lead;
  if (path == "-") {
    toStdout_ = true;
    return "";
  }
  // A regular file (or none yet) is written beside it and renamed over it at the end, so it is
  // never left empty or cut short, whatever stops the program; anything else (a pipe, a
  // terminal, /dev/null) is written in place.
  std::error_code ec;
  const auto type = std::filesystem::status(path, ec).type();
  writing_ = type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::regular
                 ? path + ".part"
                 : path;
  file_ = std::fopen(writing_.c_str(), "w");
  if (!file_) return cannotWrite(path, errno);
  if (std::fputc(lead, file_) == EOF || std::fflush(file_) != 0) {
    const int err = errno;
    std::fclose(file_);
    file_ = nullptr;
    if (writing_ != path_) std::remove(writing_.c_str());
    return cannotWrite(path, err);
  }
  return "";
}

std::string OutputFile::finish(const std::string& text) {
  std::error_code ec;
  if (toStdout_) {
    std::cout << text << std::flush;
    return "";
  }
  if (!file_) return "";
  // The lead went out at the open; a text that does not begin with it is written whole after it.
  const std::size_t from = !text.empty() && text[0] == lead_ ? 1 : 0;
  const bool written = std::fwrite(text.data() + from, 1, text.size() - from, file_) == text.size() - from;
  int err = written ? 0 : errno;
  const bool flushed = written && std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
  if (written && !flushed && err == 0 && writing_ != path_) err = errno;
  const bool closed = std::fclose(file_) == 0;
  if (!closed && err == 0) err = errno;
  file_ = nullptr;
  if (written && closed && (flushed || writing_ == path_)) {
    if (writing_ == path_) return "";
    std::filesystem::rename(writing_, path_, ec);
    if (!ec) return "";
    err = ec.value();
  }
  if (writing_ != path_) std::remove(writing_.c_str());
  return cannotWrite(path_, err ? err : EIO);
}
