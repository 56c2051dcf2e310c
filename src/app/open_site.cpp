/*
 * OpenSite calls each borrower while the site, airspace, view and batch still exist, and only then
 * clears the pointers and frees the site. SetAirspace throws logic_error for a non-null airspace
 * that the open site does not own.
 */
#include "app/open_site.h"

#include <algorithm>
#include <stdexcept>

#include "airspace/airspace.h"

namespace sm {

void OpenSite::Open(std::unique_ptr<TSite> site) {
  Release();
  site_ = std::move(site);
}

void OpenSite::Release() {
  if (releasing_ || !site_) return;  // nothing open, nothing borrowed
  releasing_ = true;
  for (const auto& let_go : borrowers_) let_go();
  airspace_ = nullptr;
  view_ = nullptr;
  batch_ = nullptr;
  site_.reset();
  releasing_ = false;
}

void OpenSite::SetAirspace(TAirspace* airspace) {
  if (airspace && (!site_ || std::none_of(site_->airspaces.begin(), site_->airspaces.end(),
                                          [&](const auto& a) { return a.get() == airspace; })))
    throw std::logic_error("an airspace of a site that is not open");
  airspace_ = airspace;
  view_ = nullptr;
  batch_ = nullptr;
}

}  // namespace sm
