/*
 * Ties the optional aids to one object's lifetime, and a null pointer skips that aid at every
 * step.
 */
#include "classic/listing/listing_aids.h"

namespace wadroll {

AidsAtWork::AidsAtWork(const ListingAids& aids, std::string_view listName, const TextReader& list,
                       const TextWriter& output)
    : aids_(aids), list_(list) {
  if (output.writesToTerminal()) {
    // Clears only this object's copy; the caller's ListingAids keeps its pointer.
    aids_.progress = nullptr;
  }
  if (aids_.readAhead != nullptr) {
    aids_.readAhead->start(listName, list.id());
  }
}

AidsAtWork::~AidsAtWork() {
  if (aids_.readAhead != nullptr) {
    aids_.readAhead->stop();
  }
  if (aids_.progress != nullptr) {
    aids_.progress->erase();
  }
}

void AidsAtWork::report() {
  if (aids_.readAhead != nullptr) {
    // The count is always a multiple of 32: in a list of 100 entries the last one passed on is 96.
    aids_.readAhead->passed(entries_);
  }
  if (aids_.progress != nullptr) {
    aids_.progress->show(entries_, list_.bytesTaken(), list_.fileSize());
  }
}

}  // namespace wadroll
