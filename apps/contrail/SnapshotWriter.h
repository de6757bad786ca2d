// Writes the harness's snapshots: one JSON line at the end of the first frame whose game time
// reaches each asked-for time.
#pragma once

#include <fstream>
#include <string>
#include <vector>

class SnapshotWriter {
 public:
  // Opens `file` (when given); false, with `error` set, when it cannot be written.
  bool Open(const std::string& file, std::vector<double> times, std::string& error);
  // Writes every snapshot that is due by the current game time.
  void WriteDue();
  double lastTime() const { return times_.empty() ? 0.0 : times_.back(); }
  bool asked() const { return !times_.empty(); }
  // Why the file is short at the end of a run: the first asked-for time it did not reach;
  // empty when every snapshot was written.
  std::string Shortfall() const;

 private:
  std::ofstream out_;
  std::vector<double> times_;
  size_t next_ = 0;
};
