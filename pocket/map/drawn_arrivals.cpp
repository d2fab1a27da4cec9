#include "pocket/map/drawn_arrivals.h"

#include <mutex>

namespace {
std::mutex gDrawnLock;
std::vector<DrawnArrival> gDrawn;
}  // namespace

void SetDrawnArrivals(std::vector<DrawnArrival> labels) {
  std::lock_guard<std::mutex> hold(gDrawnLock);
  gDrawn = std::move(labels);
}

std::vector<DrawnArrival> DrawnArrivals() {
  std::lock_guard<std::mutex> hold(gDrawnLock);
  return gDrawn;
}
