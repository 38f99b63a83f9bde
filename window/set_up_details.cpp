// What the details offer besides showing the person: the copy keys and the
// links (window/details/details_actions.h), and a drag of the whole person
// out of the window.
#include <QMimeData>

#include "text/telephone_number.h"
#include "window/details/details_actions.h"
#include "window/details/details_drag.h"
#include "window/layout/caption_label.h"
#include "window/run_step.h"
#include "window/search_window.h"

namespace window {

namespace {

constexpr std::string_view kDetailsFrame = "Frame4";
constexpr std::string_view kMobileColumn = "Mobile";

}  // namespace

void SearchWindow::SetUpDetails() {
  details::ValueLabels labels{};
  for (std::size_t i = 0; i < kValueLabels.size(); ++i) labels[i] = &ValueLabel(i);
  // The numbers of the column the mobile number comes from, on the copy of
  // the directory the details show.
  const auto numberRegion = [this] {
    std::string region = text::SystemRegion();
    if (shownBox_) {
      RunStep([&] { region = functions_.NumberRegion(CursorOf(*shownBox_), kMobileColumn); });
    }
    return region;
  };
  details_ = new details::DetailsActions(*this, labels, numberRegion);
  auto* frame = findChild<QWidget*>(
      QString::fromLatin1(kDetailsFrame.data(), qsizetype(kDetailsFrame.size())));
  if (!frame) return;
  new details::DetailsDrag(*frame, [this] { return details_->PersonAsContact(); });
}

}  // namespace window
