#pragma once
#include <string>

namespace sw::pic {

// RFC 4648 base64, for data URIs.
std::string base64(const std::string& bytes);

}  // namespace sw::pic
