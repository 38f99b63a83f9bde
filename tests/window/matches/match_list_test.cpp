// An organisation of 150 people took 150 presses of F3, and two people of
// one name could not be told apart until each was shown. Through the real
// window: the list of all the matches, every row in the lookup's order,
// opened with Ctrl+L or a click on the count; a row chosen shows that
// person and moves the count; Esc gives the focus back to the box.
#include "window/matches/match_list.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <string>
#include <vector>

#include "tests/support/qt_printing.h"
#include "tests/window/window_on_directory.h"

namespace {

using windowtest::Csv;
using windowtest::WindowOnDirectory;

constexpr int kStaff = 150;
constexpr int kAhmadAt = 40;  // the one of the staff whose name begins with أحمد

struct Person {
  std::string name, work, place, email, mobile;
};

std::string StaffName(int i) {
  return i == kAhmadAt ? "أحمد سالم" : "موظف " + std::to_string(i);
}

std::vector<Person> Ministry() {
  std::vector<Person> staff;
  for (int i = 0; i < kStaff; ++i) {
    char mobile[16];
    std::snprintf(mobile, sizeof mobile, "050 000 %04d", i);
    staff.push_back({StaffName(i), i % 2 ? "ممرض" : "طبيب", "وزارة الصحة",
                     "staff" + std::to_string(i) + "@health.example", mobile});
  }
  return staff;
}

// The same name in three organisations, between the ministry's rows.
const std::vector<Person> kNamesakes = {
    {"محمد أحمد", "محاسب", "شركة النور", "m1@nour.example", "055 111 0001"},
    {"محمد أحمد", "مهندس", "مصنع الشرق", "m2@east.example", "055 111 0002"},
    {"محمد أحمد", "معلم", "مدرسة الفجر", "m3@fajr.example", "055 111 0003"},
};

std::string Directory() {
  std::string csv = "Name,Work,Place,Email,Mobile\n";
  const auto row = [&csv](const Person& p) {
    csv += p.name + "," + p.work + "," + p.place + "," + p.email + "," + p.mobile + "\n";
  };
  const std::vector<Person> staff = Ministry();
  for (int i = 0; i < kStaff; ++i) {
    row(staff[std::size_t(i)]);
    if (i % 50 == 10) row(kNamesakes[std::size_t(i / 50)]);
  }
  row({"هند", "ممرضة", "مستوصف الحي", "hind@clinic.example", "056 222 3333"});
  return csv;
}

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

class MatchList : public ::testing::Test {
 protected:
  window::matches::MatchList& List() const { return directory_.Window().MatchList(); }
  QTableView& Table() const { return List().Table(); }

  // The list's rows as it holds them, in the list's column order.
  std::vector<std::vector<QString>> Rows() const {
    std::vector<std::vector<QString>> rows;
    const QAbstractItemModel& model = *Table().model();
    for (int r = 0; r < model.rowCount(); ++r) {
      std::vector<QString> row;
      for (int c = 0; c < model.columnCount(); ++c)
        row.push_back(model.data(model.index(r, c)).toString());
      rows.push_back(row);
    }
    return rows;
  }

  static std::vector<std::vector<QString>> Expected(const std::vector<Person>& people) {
    std::vector<std::vector<QString>> rows;
    rows.reserve(people.size());
    for (const Person& p : people)
      rows.push_back({Q(p.name), Q(p.work), Q(p.place), Q(p.mobile), Q(p.email)});
    return rows;
  }

  void ClickRow(int row) {
    const QModelIndex index = Table().model()->index(row, 0);
    Table().scrollTo(index);
    QTest::mouseClick(Table().viewport(), Qt::LeftButton, {}, Table().visualRect(index).center());
    windowtest::Settle();
  }

  bool Opened() const { return List().isVisible() && QTest::qWaitForWindowExposed(&List()); }

  WindowOnDirectory directory_{Csv(Directory())};
};

TEST_F(MatchList, ListsEveryPersonOfTheOrganisationInOrder) {
  directory_.Type("{TAB}{PASTE وزارة الصحة}");
  ASSERT_EQ(directory_.MatchPosition(), QStringLiteral("١ من ١٥٠"));
  directory_.Type("{CTRL+L}");
  ASSERT_TRUE(Opened());
  EXPECT_EQ(Rows(), Expected(Ministry()));
  EXPECT_EQ(List().Model()->Current(), 0u);
  EXPECT_EQ(Table().currentIndex().row(), 0);
  EXPECT_EQ(QApplication::focusWidget(), &Table());
}

TEST_F(MatchList, TellsNamesakesApartByTheirOrganisations) {
  directory_.Type("{PASTE محمد أحمد}");
  ASSERT_EQ(directory_.MatchPosition(), QStringLiteral("١ من ٣"));
  directory_.Type("{COUNT}");
  ASSERT_TRUE(Opened());
  EXPECT_EQ(Rows(), Expected(kNamesakes));
}

// Arrow keys and typing move in the list, Enter and a click show the row's
// person with the list still open, Esc closes it; the count follows.
TEST_F(MatchList, ARowChosenIsShownAndEscGivesTheFocusBack) {
  directory_.Type("{TAB}{PASTE وزارة الصحة}{CTRL+L}");
  ASSERT_TRUE(Opened());
  directory_.Type("{DOWN}{DOWN}{DOWN}{ENTER}");
  EXPECT_EQ(directory_.Labels()[0], Q(StaffName(3)));
  EXPECT_EQ(directory_.MatchPosition(), QStringLiteral("٤ من ١٥٠"));
  EXPECT_TRUE(List().isVisible());
  EXPECT_EQ(List().Model()->Current(), 3u);

  ClickRow(7);
  EXPECT_EQ(directory_.Labels()[0], Q(StaffName(7)));
  EXPECT_EQ(directory_.Labels()[4], QStringLiteral("050 000 0007"));
  EXPECT_EQ(directory_.MatchPosition(), QStringLiteral("٨ من ١٥٠"));

  // Typed as typists write it, without the hamza.
  directory_.Type("احمد{ENTER}");
  EXPECT_EQ(directory_.Labels()[0], Q(StaffName(kAhmadAt)));
  EXPECT_EQ(directory_.MatchPosition(), QStringLiteral("٤١ من ١٥٠"));

  directory_.Type("{ESC}");
  EXPECT_FALSE(List().isVisible());
  EXPECT_EQ(directory_.FocusedBox(), 1);
  // The person chosen stays shown, and F3 goes on from there.
  directory_.Type("{F3}");
  EXPECT_EQ(directory_.MatchPosition(), QStringLiteral("٤٢ من ١٥٠"));
}

TEST_F(MatchList, OpensAtThePersonShown) {
  directory_.Type("{TAB}{PASTE وزارة الصحة}{F3}{F3}{CTRL+L}");
  ASSERT_TRUE(Opened());
  EXPECT_EQ(Table().currentIndex().row(), 2);
  EXPECT_TRUE(
      Table().model()->data(Table().model()->index(2, 0), Qt::FontRole).value<QFont>().bold());
  EXPECT_FALSE(
      Table().model()->data(Table().model()->index(3, 0), Qt::FontRole).value<QFont>().bold());
}

TEST_F(MatchList, NoListForOnePersonOrNone) {
  for (const char* text : {"{PASTE هند}", "{PASTE zzz}"}) {
    SCOPED_TRACE(text);
    directory_.Type(QString::fromUtf8(text));
    directory_.Type("{CTRL+L}");
    EXPECT_FALSE(List().isVisible());
    EXPECT_EQ(directory_.FocusedBox(), 0);
  }
}

// Each column is as wide as its values (the bold of the marked row too),
// with headers named as the details' captions, for the eye and for a screen
// reader.
TEST_F(MatchList, ColumnsFitTheirTextAndCarryNames) {
  directory_.Type("{TAB}{PASTE وزارة الصحة}{CTRL+L}");
  ASSERT_TRUE(Opened());
  const QStringList headers = {"الاسم", "العمل", "الجهة", "الجوال", "البريد"};
  QFont bold = Table().font();
  bold.setBold(true);
  const QFontMetricsF metrics(bold);
  const std::vector<std::vector<QString>> rows = Rows();
  for (int c = 0; c < headers.size(); ++c) {
    SCOPED_TRACE(headers[c].toStdString());
    EXPECT_EQ(Table().model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
    qreal widest = 0;
    for (const auto& row : rows)
      widest = std::max(widest, metrics.horizontalAdvance(row[std::size_t(c)]));
    EXPECT_GE(Table().horizontalHeader()->sectionSize(c), widest);
  }
  EXPECT_EQ(Table().layoutDirection(), Qt::RightToLeft);
  // Name first, on the right.
  EXPECT_GT(Table().columnViewportPosition(0), Table().columnViewportPosition(1));

  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&Table());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("قائمة المطابقات"));
  ASSERT_NE(table->tableInterface(), nullptr);
  EXPECT_EQ(table->tableInterface()->rowCount(), kStaff);
  QAccessibleInterface* cell = table->tableInterface()->cellAt(7, 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->text(QAccessible::Name), Q(StaffName(7)));
  EXPECT_EQ(table->tableInterface()->columnDescription(3), headers[3]);
}

}  // namespace

namespace {

// Too many rows to measure all of them while the list opens: the widths of
// a sample come first and those of every row follow, off the window's
// thread, so a long value no sample holds still fits.
TEST(LongMatchList, EveryRowsWidthIsFittedOnceKnown) {
  constexpr int kPeople = 5'000;
  constexpr int kLongAt = 4'001;  // off every third row, where the sample looks
  const QString longName = QStringLiteral("عبد الرحمن بن عبد العزيز بن محمد الخليفي");
  std::string csv = "Name,Work,Place,Email,Mobile\n";
  for (int i = 0; i < kPeople; ++i) {
    csv += (i == kLongAt ? longName.toStdString() : "ع" + std::to_string(i)) +
           ",w,وزارة التعليم,e@x.example,0500000000\n";
  }
  WindowOnDirectory directory(Csv(csv));
  directory.Type("{TAB}{PASTE وزارة التعليم}{CTRL+L}");
  auto& table = directory.Window().MatchList().Table();
  ASSERT_TRUE(table.isVisible());
  ASSERT_EQ(table.model()->rowCount(), kPeople);
  QFont bold = table.font();
  bold.setBold(true);
  const qreal width = QFontMetricsF(bold).horizontalAdvance(longName);
  EXPECT_TRUE(QTest::qWaitFor([&] { return table.horizontalHeader()->sectionSize(0) >= width; }))
      << table.horizontalHeader()->sectionSize(0) << " for " << width;
}

}  // namespace
