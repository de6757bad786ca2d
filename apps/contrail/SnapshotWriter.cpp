/*
 * Keeps the asked-for times sorted and a cursor, next_, to the first one not yet written. Open
 * resets both, WriteDue moves the cursor on as game time passes, and Shortfall reports where it
 * stopped.
 */
#include "contrail/SnapshotWriter.h"

#include <algorithm>

#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"

namespace {
// Frame times accumulate in double; a snapshot at 1.0 belongs to the frame stamped 0.99999.
constexpr double kSlack = 1e-6;
}  // namespace

bool SnapshotWriter::Open(const std::string& file, std::vector<double> times, std::string& error) {
  times_ = std::move(times);
  std::sort(times_.begin(), times_.end());
  next_ = 0;
  if (file.empty()) return true;
  out_.open(file, std::ios::binary | std::ios::trunc);
  if (!out_) {
    error = "cannot write snapshot file '" + file + "'";
    return false;
  }
  return true;
}

void SnapshotWriter::WriteDue() {
  // A long frame can pass several times, and each gets its own line, duplicates included. At
  // 0.9999995 s the time 1.0 is already due.
  while (next_ < times_.size() && times_[next_] <= Time::timeAsDouble + kSlack) {
    out_ << Snapshot::Take().dump() << '\n';
    ++next_;
  }
}

std::string SnapshotWriter::Shortfall() const {
  if (next_ >= times_.size()) return {};
  return "the run ended at " + std::to_string(Time::timeAsDouble) + " s, before the --snapshot-at time " +
         std::to_string(times_[next_]);
}
