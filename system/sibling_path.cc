// A file's directory as the front of its path.
#include "system/sibling_path.h"

std::string DirectoryPart(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string SiblingPath(std::string_view path, std::string_view name) {
  return DirectoryPart(path) + std::string(name);
}
