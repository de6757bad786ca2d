// Fuzzes the catalogue records: the first byte picks one record file of a copy of the
// shipped catalogue, the rest replaces it. Every load either succeeds or names the fault
// in one line starting with a file or folder of the catalogue.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzFolder.h"
#include "content/Content.h"
#include "progression/Catalogue.h"

namespace fs = std::filesystem;

namespace {
struct Copy {
  std::string root;
  std::vector<std::string> files;
  std::vector<std::string> originals;
};

const Copy& CatalogueCopy() {
  static const Copy copy = [] {
    RegisterContent();
    Copy c;
    c.root = FuzzFolder("catalogue");
    fs::copy(Catalogue::DefaultRoot(), c.root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const auto& entry : fs::recursive_directory_iterator(c.root))
      if (entry.is_regular_file()) c.files.push_back(entry.path().string());
    std::sort(c.files.begin(), c.files.end());
    for (const auto& f : c.files) c.originals.push_back(ReadBytes(f));
    return c;
  }();
  return copy;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const Copy& c = CatalogueCopy();
  const size_t which = data[0] % c.files.size();
  WriteBytes(c.files[which], data + 1, size - 1);
  CatalogueArrays arrays;
  std::string error;
  if (!Catalogue::Load(c.root, nullptr, arrays, error)) {
    RequireOneLine(error);
    if (error.rfind(c.root, 0) != 0) std::abort();
  }
  const std::string& original = c.originals[which];
  WriteBytes(c.files[which], reinterpret_cast<const uint8_t*>(original.data()), original.size());
  return 0;
}
