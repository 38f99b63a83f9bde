// A notice taller than its area would lose its first lines (what is wrong)
// under the top of the box. Every notice the window can show, at its longest
// (after a re-read, with a long path), fits, at each scale the layout tests
// run at.
#include <QFontMetrics>

#include "store/store_error.h"
#include "tests/window/layout/layout_fixture.h"
#include "window/directory_notice.h"
#include "window/layout/notice.h"

namespace layout_test {
namespace {

using store::StoreErrorCause;

constexpr StoreErrorCause kCauses[] = {
    StoreErrorCause::NotFound,      StoreErrorCause::NotAFile,   StoreErrorCause::Unreadable,
    StoreErrorCause::NotADatabase,  StoreErrorCause::Damaged,    StoreErrorCause::NoTable,
    StoreErrorCause::ReaderMissing, StoreErrorCause::BadPattern, StoreErrorCause::ClosedCursor,
    StoreErrorCause::NoCurrentRow,  StoreErrorCause::NullValue,  StoreErrorCause::NoSuchColumn,
    StoreErrorCause::NotOpen,
};

const std::string kPaths[] = {
    "/opt/marvelan/dalvorin.mdb",
    // Longer than a line, with nowhere to break it at a blank.
    "/home/someone/a-folder-with-a-rather-long-name/another-folder-still/marvelan/dalvorin.mdb",
    "/home/مستخدم/الدليل الهاتفي للجمعية/نسخة 2 (الأخيرة)/dalvorin.mdb",
};

class NoticeCutOff : public LaidOutWindow {};

TEST_F(NoticeCutOff, EveryNoticeFitsItsArea) {
  ShowActive();
  auto* notice = static_cast<window::layout::NoticeLabel*>(layout_.notice);
  const QRect panel = InWindow(*Control("Frame1"));
  for (const StoreErrorCause cause : kCauses) {
    for (const window::DirectoryRead when :
         {window::DirectoryRead::AtStart, window::DirectoryRead::Again}) {
      for (const std::string& path : kPaths) {
        const QString text = window::DirectoryNotice(store::StoreError(cause, path, "x"), when);
        SCOPED_TRACE(text.toStdString());
        notice->setText(text);
        const QRect box = notice->BoxRect();
        EXPECT_LT(box.height(), notice->height()) << "cut off at the top";
        EXPECT_GE(box.height(), int(text.count(u'\n') + 1) * QFontMetrics(notice->font()).height())
            << "fewer lines than the text has";
        EXPECT_FALSE(box.translated(InWindow(*notice).topLeft()).intersects(panel))
            << "covers the panel";
      }
    }
  }
}

}  // namespace
}  // namespace layout_test
