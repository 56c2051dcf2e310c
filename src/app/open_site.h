// What the window has open: the site (with the template it holds), the
// current airspace, and the view and batch chosen on its report. This object
// is their one owner: it alone opens and releases them. Whatever borrows
// from the open site (the chart on screen, the report grid, a dialog)
// registers a way to let go, and is told to before anything is freed, so
// nothing that borrows can outlive what it borrows.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "site/site.h"

namespace sm {

class TAirspace;
class TBatch;
class TView;

class OpenSite {
 public:
  OpenSite() = default;
  ~OpenSite() { Release(); }
  OpenSite(const OpenSite&) = delete;
  OpenSite& operator=(const OpenSite&) = delete;

  // Called, in the order added, whenever what is open is released.
  void AddBorrower(std::function<void()> let_go) { borrowers_.push_back(std::move(let_go)); }

  // Takes over a site just made; what was open before is released first.
  void Open(std::unique_ptr<TSite> site);
  // The borrowers let go, then the airspace, view, batch and site are freed.
  // Nothing happens when nothing is open, or when called again from a
  // borrower.
  void Release();

  TSite* site() const { return site_.get(); }
  TAirspace* airspace() const { return airspace_; }
  TView* view() const { return view_; }
  TBatch* batch() const { return batch_; }

  // An airspace of the open site (nothing: the site page); the view and
  // batch chosen on the report before are forgotten.
  void SetAirspace(TAirspace* airspace);
  void SetView(TView* view) { view_ = view; }
  void SetBatch(TBatch* batch) { batch_ = batch; }

 private:
  std::unique_ptr<TSite> site_;
  TAirspace* airspace_ = nullptr;
  TView* view_ = nullptr;
  TBatch* batch_ = nullptr;
  std::vector<std::function<void()>> borrowers_;
  bool releasing_ = false;
};

}  // namespace sm
