/*
 * Builds the benchmark tables in memory from a seeded stream of numbers. GenerateDirectory owns
 * the one Random, draws the organisations from it first and then the rows in order, and hands it
 * by reference through the helpers. What a helper draws therefore shifts what comes after it: one
 * draw more or less, even one whose result is dropped, changes the later rows. E-mail addresses,
 * mobile numbers and the distinct family names take their uniqueness from the row number instead
 * of from chance.
 */
#include "bench/directory_generator.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace bench {
namespace {

// SplitMix64: tiny, fast, and the same on every compiler and library (the
// standard distributions are not).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    // The state steps by a fixed odd constant and wraps at 2^64, which unsigned arithmetic allows;
    // the lines below only mix a copy of it, so the returned value does not feed back into the
    // state.
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // A number in 0 .. n-1. n must not be 0, since the remainder would divide by zero.
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
  // Below(100) gives 0 .. 99, so Chance(35) holds for 0 .. 34, which is 35 values of 100. One draw
  // is spent whatever the answer.
  bool Chance(int percent) { return Below(100) < static_cast<std::size_t>(percent); }

  // Spends one draw and returns a view into the list, not a copy, so the list must outlive the
  // view and must not be empty.
  template <typename List>
  std::string_view Pick(const List& list) {
    return list[Below(list.size())];
  }

 private:
  // The whole state of the generator. A Random passed by value would replay the same numbers in
  // caller and callee, hence the references throughout.
  std::uint64_t state_;
};

// The sizes of these lists are written out: an entry removed without lowering the size would leave
// an empty text at the end for Pick to find. Changing a size also changes which entry a given draw
// selects.
constexpr std::array<std::string_view, 48> kArabicGivenNames = {
    "محمد", "أحمد",  "علي",   "عبدالله", "خالد",  "فهد",   "سعود", "عمر",   "يوسف", "إبراهيم",
    "حسن",  "حسين",  "سلمان", "ناصر",    "فيصل",  "طارق",  "ماجد", "وليد",  "سامي", "بندر",
    "تركي", "منصور", "عادل",  "هشام",    "فاطمة", "عائشة", "مريم", "نورة",  "سارة", "هند",
    "ريم",  "لمى",   "أمل",   "منى",     "هيفاء", "جواهر", "دانة", "لطيفة", "شهد",  "رغد",
    "زينب", "خديجة", "أسماء", "بشرى",    "غادة",  "ليلى",  "سلمى", "وفاء"};

// Some entries hold a blank themselves, so one pick can add two words, and TextOfLength may later
// cut between them.
constexpr std::array<std::string_view, 40> kArabicFamilyNames = {
    "الشمري",  "العتيبي",  "القحطاني", "الدوسري", "الحربي",   "الغامدي", "الزهراني", "المطيري",
    "العنزي",  "السبيعي",  "الشهري",   "العمري",  "المالكي",  "الرشيدي", "الخالدي",  "البقمي",
    "التميمي", "الجهني",   "الأحمدي",  "الثبيتي", "السلمي",   "الحارثي", "اليامي",   "الشهراني",
    "العسيري", "الفيفي",   "النعيمي",  "الكعبي",  "المنصوري", "الهاشمي", "الراشد",   "الفارس",
    "آل سعود", "آل الشيخ", "بن لادن",  "أبو بكر", "الصالح",   "الناصر",  "العلي",    "المهنا"};

constexpr std::array<std::string_view, 48> kLatinGivenNames = {
    "Mohammed", "Ahmed",   "Ali",     "Abdullah", "Khalid", "Fahad",  "Omar",   "Yousef",
    "Ibrahim",  "Hassan",  "Salman",  "Nasser",   "Faisal", "Tariq",  "Majid",  "Walid",
    "Sami",     "Turki",   "Mansour", "Adel",     "Hisham", "Fatima", "Aisha",  "Maryam",
    "Noura",    "Sarah",   "Hind",    "Reem",     "Lama",   "Amal",   "Mona",   "Dana",
    "John",     "Michael", "David",   "Peter",    "James",  "Robert", "Anna",   "Maria",
    "Elena",    "Sophie",  "Claire",  "Laura",    "Julia",  "Thomas", "Daniel", "Oliver"};

constexpr std::array<std::string_view, 40> kLatinFamilyNames = {
    "Al-Shammari", "Al-Otaibi",  "Al-Qahtani", "Al-Dosari", "Al-Harbi",  "Al-Ghamdi", "Al-Zahrani",
    "Al-Mutairi",  "Al-Anazi",   "Al-Subaie",  "Al-Shehri", "Al-Omari",  "Al-Maliki", "Al-Rashidi",
    "Al-Khalidi",  "Al-Tamimi",  "Al-Juhani",  "Al-Harthi", "Al-Yami",   "Al-Asiri",  "Al-Nuaimi",
    "Al-Kaabi",    "Al-Hashimi", "Al-Rashed",  "Smith",     "Johnson",   "Williams",  "Brown",
    "Miller",      "Davis",      "Garcia",     "Martin",    "Schneider", "Fischer",   "Dubois",
    "Moreau",      "Rossi",      "Bianchi",    "O'Connor",  "McDonald"};

constexpr std::array<std::string_view, 24> kArabicOrganisationKinds = {
    "وزارة", "هيئة",  "شركة",           "مؤسسة",         "جامعة",           "مستشفى", "بنك",
    "مركز",  "إدارة", "مجلس",           "أمانة",         "صندوق",           "معهد",   "مكتب",
    "نادي",  "جمعية", "الشركة العربية", "الهيئة العامة", "المؤسسة الوطنية", "مجموعة", "اتحاد",
    "غرفة",  "مصرف",  "مدينة"};

constexpr std::array<std::string_view, 24> kArabicOrganisationSubjects = {
    "الصحة",   "التعليم",  "المالية", "الطاقة",       "النقل",    "الاتصالات",
    "الزراعة", "المياه",   "الإسكان", "التجارة",      "الصناعة",  "الثقافة",
    "الإعلام", "الرياضة",  "السياحة", "العدل",        "الداخلية", "الخارجية",
    "البترول", "الكهرباء", "التقنية", "البحث العلمي", "التأمين",  "الاستثمار"};

constexpr std::array<std::string_view, 16> kLatinOrganisationKinds = {
    "Ministry of", "Authority for", "Company for", "Institute of", "University of", "Bank of",
    "Centre for",  "Council for",   "Fund for",    "Office of",    "Society of",    "Group for",
    "Chamber of",  "Agency for",    "Board of",    "Academy of"};

constexpr std::array<std::string_view, 20> kLatinOrganisationSubjects = {
    "Health",  "Education", "Finance",  "Energy",    "Transport", "Telecoms",  "Agriculture",
    "Water",   "Housing",   "Commerce", "Industry",  "Culture",   "Media",     "Sport",
    "Tourism", "Justice",   "Research", "Insurance", "Petroleum", "Technology"};

constexpr std::array<std::string_view, 8> kArabicCities = {"الرياض",  "جدة",  "الدمام", "مكة",
                                                           "المدينة", "أبها", "تبوك",   "الخبر"};

constexpr std::array<std::string_view, 8> kLatinCities = {"Riyadh",  "Jeddah", "Dammam", "Makkah",
                                                          "Madinah", "Abha",   "Tabuk",  "Khobar"};

// Sixteen Arabic and sixteen English titles in one list: the job is drawn without regard to the
// script of the name beside it.
constexpr std::array<std::string_view, 32> kJobs = {"مدير عام",
                                                    "مدير إدارة",
                                                    "مهندس",
                                                    "محاسب",
                                                    "طبيب",
                                                    "أستاذ مشارك",
                                                    "أخصائي نظم",
                                                    "سكرتير تنفيذي",
                                                    "مستشار قانوني",
                                                    "مشرف",
                                                    "رئيس قسم",
                                                    "مساعد مدير",
                                                    "باحث",
                                                    "مترجم",
                                                    "فني",
                                                    "ممرضة",
                                                    "General Manager",
                                                    "Engineer",
                                                    "Accountant",
                                                    "Physician",
                                                    "Associate Professor",
                                                    "Systems Analyst",
                                                    "Executive Secretary",
                                                    "Legal Adviser",
                                                    "Supervisor",
                                                    "Head of Section",
                                                    "Researcher",
                                                    "Translator",
                                                    "Technician",
                                                    "Consultant",
                                                    "Project Manager",
                                                    "Data Scientist"};

// UTF-8 bytes that start a character (everything but 10xxxxxx).
bool StartsCharacter(char byte) {
  // For example "ب" is the bytes D8 A8: D8 masks to C0 and counts as a start, A8 masks to 80 and
  // does not.
  return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// The first `characters` characters of a UTF-8 text.
std::string KeepCharacters(const std::string& utf8, std::size_t characters) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // Stops at the first byte of the character after the last one kept, so a character of several
    // bytes is not split. With "abc" and 2, seen is 2 when c is reached and "ab" is returned; a
    // text with no more than that many characters comes back whole.
    if (StartsCharacter(utf8[i]) && seen++ == characters) return utf8.substr(0, i);
  }
  return utf8;
}

std::string TrimTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Words joined by blanks, cut down to 40 characters, at least 10 long: the
// shape of every name and organisation.
class TextOfLength {
 public:
  // `wanted` counts characters, not bytes. It is a length to reach, not an exact one: the word
  // that reaches it may overshoot.
  explicit TextOfLength(std::size_t wanted) : wanted_(wanted) {}

  bool WantsMore() const { return CodePointCount(text_) < wanted_; }
  void Add(std::string_view word) {
    if (!text_.empty()) text_ += ' ';
    text_ += word;
  }
  // Brings the text into 10 .. 40 characters, first by repeating the filler, then by cutting. The
  // words collected stay as they were when it is too long; only the returned copy is shortened.
  std::string Finish(std::string_view filler) {
    while (CodePointCount(text_) < 10) Add(filler);
    if (CodePointCount(text_) <= 40) return text_;
    // Too long: end at the last whole word that fits, or cut the word when
    // that would leave fewer than 10 characters.
    std::string cut = KeepCharacters(text_, 40);
    // The text has more than 40 characters here, so this index is valid and is the first byte of
    // the 41st. A blank there means the cut already ends with a whole word. "Ministry of
    // Agriculture Riyadh Technology" has 41 characters, its 41st is "y", so it goes back to the
    // last blank and leaves the 30 of "Ministry of Agriculture Riyadh".
    if (text_[cut.size()] != ' ') {
      const std::size_t blank = cut.rfind(' ');
      // The blank's position is in bytes while the limit is in characters, so the part before it
      // is counted again. Cutting at that byte is sound because a blank is one byte and does not
      // occur inside a longer UTF-8 character.
      if (blank != std::string::npos && CodePointCount(cut.substr(0, blank)) >= 10) {
        cut.resize(blank);
      }
    }
    return TrimTrailingBlanks(cut);
  }

 private:
  std::size_t wanted_;
  std::string text_;
};

enum class Script { Arabic, Latin, Mixed };

// Of 100 rolls, 0 .. 54 give Arabic, 55 .. 89 Latin and 90 .. 99 Mixed: 55, 35 and 10 percent.
Script PickScript(Random& random) {
  const std::size_t roll = random.Below(100);
  if (roll < 55) return Script::Arabic;
  if (roll < 90) return Script::Latin;
  return Script::Mixed;
}

std::string_view GivenName(Random& random, bool arabic) {
  return arabic ? random.Pick(kArabicGivenNames) : random.Pick(kLatinGivenNames);
}

std::string_view FamilyName(Random& random, bool arabic) {
  return arabic ? random.Pick(kArabicFamilyNames) : random.Pick(kLatinFamilyNames);
}

// Given names (the person's, the father's, ...) then a family name; a mixed
// name has an Arabic given name and a Latin family name or the other way.
std::string PersonName(Random& random) {
  const Script script = PickScript(random);
  const bool arabicGiven = script != Script::Latin;
  const bool arabicFamily =
      script == Script::Arabic || (script == Script::Mixed && random.Chance(50));
  // Below(31) is 0 .. 30, so the wanted length is 10 .. 40, the same bounds Finish keeps.
  TextOfLength name(10 + random.Below(31));
  name.Add(GivenName(random, arabicGiven));
  while (name.WantsMore()) {
    if (random.Chance(35)) {
      name.Add(FamilyName(random, arabicFamily));
    } else {
      name.Add(GivenName(random, arabicGiven));
    }
  }
  // The filler is picked before Finish runs, so it costs a draw even when the name is long enough
  // already; leaving it out would change what follows.
  return name.Finish(FamilyName(random, arabicFamily));
}

std::string OrganisationName(Random& random) {
  // Drawn once for the whole name, so kind, subject and city share a script.
  const bool arabic = random.Chance(60);
  TextOfLength name(10 + random.Below(31));
  if (arabic) {
    name.Add(random.Pick(kArabicOrganisationKinds));
    name.Add(random.Pick(kArabicOrganisationSubjects));
  } else {
    name.Add(random.Pick(kLatinOrganisationKinds));
    name.Add(random.Pick(kLatinOrganisationSubjects));
  }
  auto city = [&] { return arabic ? random.Pick(kArabicCities) : random.Pick(kLatinCities); };
  auto subject = [&] {
    return arabic ? random.Pick(kArabicOrganisationSubjects)
                  : random.Pick(kLatinOrganisationSubjects);
  };
  // One city at most is added here, and only when kind and subject fall short of the wanted
  // length; further length comes from subjects, which may repeat.
  if (name.WantsMore()) name.Add(city());
  while (name.WantsMore()) name.Add(subject());
  return name.Finish(city());
}

// About a hundred organisations, all different.
std::vector<std::string> Organisations(Random& random) {
  std::vector<std::string> organisations;
  while (organisations.size() < kOrganisationCount) {
    // A candidate that turns out to be known is dropped but its draws are spent, so the rows that
    // follow depend on how many repeats came up.
    std::string candidate = OrganisationName(random);
    bool known = false;
    for (const std::string& existing : organisations) known = known || existing == candidate;
    if (!known) organisations.push_back(std::move(candidate));
  }
  return organisations;
}

std::string EmailOf(std::size_t row, Random& random) {
  static constexpr std::array<std::string_view, 6> kDomains = {
      "example.sa",     "example.com",    "mail.example.org",
      "gov.example.sa", "edu.example.sa", "corp.example.net"};
  // The row number alone makes the address unique; the domain may be any of the list.
  return "user" + std::to_string(row) + "@" + std::string(random.Pick(kDomains));
}

// The cells must stand in the order of the columns GenerateDirectory names: Name, Work, Place,
// Email, Mobile. `organisations` must not be empty, because Below would divide by zero.
std::vector<tools::mkdb::Cell> RowOf(std::size_t row, Random& random,
                                     const std::vector<std::string>& organisations) {
  std::vector<tools::mkdb::Cell> cells;
  cells.reserve(5);
  cells.emplace_back(PersonName(random));
  cells.emplace_back(std::string(random.Pick(kJobs)));
  cells.emplace_back(organisations[random.Below(organisations.size())]);
  cells.emplace_back(EmailOf(row, random));
  cells.emplace_back(MobileNumberOf(row));
  return cells;
}

// Short rows: a given name and a family name of one script.
std::string ShortPersonName(Random& random) {
  const bool arabic = random.Chance(60);
  std::string name(GivenName(random, arabic));
  name += ' ';
  name += FamilyName(random, arabic);
  return name;
}

// Arabic pairs a kind with a city, 24 x 8 = 192 texts; Latin pairs a kind with a subject, 16 x 20
// = 320.
std::string ShortOrganisationName(Random& random) {
  const bool arabic = random.Chance(60);
  if (arabic) {
    return std::string(random.Pick(kArabicOrganisationKinds)) + " " +
           std::string(random.Pick(kArabicCities));
  }
  return std::string(random.Pick(kLatinOrganisationKinds)) + " " +
         std::string(random.Pick(kLatinOrganisationSubjects));
}

// A hundred short organisations, all different (there are more than a
// hundred kinds-by-place to draw from in each script).
std::vector<std::string> ShortOrganisations(Random& random) {
  std::vector<std::string> organisations;
  // Ends only because 192 + 320 = 512 different texts exist for the hundred wanted; a
  // kOrganisationCount above 512 would loop forever.
  while (organisations.size() < kOrganisationCount) {
    std::string candidate = ShortOrganisationName(random);
    if (std::find(organisations.begin(), organisations.end(), candidate) == organisations.end()) {
      organisations.push_back(std::move(candidate));
    }
  }
  return organisations;
}

std::vector<tools::mkdb::Cell> ShortRowOf(std::size_t row, Random& random,
                                          const std::vector<std::string>& organisations) {
  std::vector<tools::mkdb::Cell> cells;
  cells.reserve(5);
  cells.emplace_back(ShortPersonName(random));
  cells.emplace_back(std::string(random.Pick(kJobs)));
  cells.emplace_back(organisations[random.Below(organisations.size())]);
  cells.emplace_back("u" + std::to_string(row) + "@x.sa");
  cells.emplace_back(ShortMobileNumberOf(row));
  return cells;
}

// A family name no other row has: the row's number, through a bijection of
// 0 .. 26^5 - 1 (the multiplier is prime to 26), spelled in five letters of
// Arabic or of Latin.
std::string DistinctFamilyName(std::size_t row, bool arabic) {
  // The 26 letters must all differ, or two numbers could spell the same name.
  static constexpr std::array<std::string_view, 26> kArabicLetters = {
      "ب", "ت", "ث", "ج", "ح", "خ", "د", "ذ", "ر", "ز", "س", "ش", "ص",
      "ض", "ط", "ظ", "ع", "غ", "ف", "ق", "ك", "ل", "م", "ن", "و", "ي"};
  constexpr std::uint64_t kWords = 26ull * 26 * 26 * 26 * 26;
  // Row 0 gives 12,345, whose base-26 digits from the lowest up are 21, 6, 18, 0, 0: "Vgsaa" in
  // Latin. Row 1 gives 20,264 and "Kzdba". Names start to recur at row 11,881,376, which is 26^5.
  std::uint64_t number = (static_cast<std::uint64_t>(row) * 7'919 + 12'345) % kWords;
  std::string name;
  // Five letters are written even when the number has run out to 0, so small numbers keep their
  // leading zeros as letters and all names have one length.
  for (int letter = 0; letter < 5; ++letter, number /= 26) {
    if (arabic) {
      name += kArabicLetters[number % 26];
    } else {
      name += static_cast<char>((letter == 0 ? 'A' : 'a') + number % 26);
    }
  }
  return name;
}

std::vector<tools::mkdb::Cell> DistinctRowOf(std::size_t row, Random& random,
                                             const std::vector<std::string>& organisations) {
  // The short row's own name is drawn and then replaced below. Its draws still count, as does the
  // new choice of script, so the same seed gives other jobs and organisations than the Short shape
  // after the first row's.
  std::vector<tools::mkdb::Cell> cells = ShortRowOf(row, random, organisations);
  const bool arabic = random.Chance(60);
  cells[0] = std::string(GivenName(random, arabic)) + " " + DistinctFamilyName(row, arabic);
  return cells;
}

}  // namespace

const char* ShapeName(RowShape shape) {
  // No default case, so a compiler that checks switches over enums can point out a shape added
  // later. Benchmark leaves the switch for the empty name at the end.
  switch (shape) {
    case RowShape::Short:
      return "Short";
    case RowShape::Distinct:
      return "Distinct";
    case RowShape::Benchmark:
      break;
  }
  return "";
}

// Counts the bytes that start a character, without checking that the text is valid UTF-8. A
// combining mark counts as a character of its own.
std::size_t CodePointCount(const std::string& utf8) {
  std::size_t count = 0;
  for (char byte : utf8) count += StartsCharacter(byte) ? 1 : 0;
  return count;
}

// Row numbers go through an affine bijection of 0 .. 10^8-1 (the multiplier is
// prime to 10^8), so numbers are unique but do not run in row order.
std::string MobileNumberOf(std::size_t row) {
  constexpr std::uint64_t kNumbers = 100'000'000;
  // Row 0 gives 12345677 and "+966 51 234 5677"; row 1 gives 60616770 and "+966 56 061 6770". For
  // rows below 10^8 the product stays far inside 64 bits, so no wrapping disturbs the bijection.
  const std::uint64_t digits =
      (static_cast<std::uint64_t>(row) * 48'271'093 + 12'345'677) % kNumbers;
  std::string eight = std::to_string(digits);
  // The remainder has at most eight digits, so the count of zeros cannot go below 0. Row 2 gives
  // 8887863, padded to 08887863; without the zero the pieces below would be cut in the wrong
  // places.
  eight.insert(0, 8 - eight.size(), '0');
  return "+966 5" + eight.substr(0, 1) + " " + eight.substr(1, 3) + " " + eight.substr(4, 4);
}

std::string ShortMobileNumberOf(std::size_t row) {
  std::string number = MobileNumberOf(row);
  std::erase(number, ' ');
  // Drops the four characters "+966" and puts the domestic 0 in front: row 0 goes from
  // "+966512345677" to "0512345677". It stays as unique as the long number.
  return "0" + number.substr(4);
}

// The row count does not influence any draw, so with the same seed and shape a smaller table
// equals the first rows of a larger one. With 0 rows the table still has its name and columns.
tools::mkdb::TableData GenerateDirectory(std::size_t rows, std::uint64_t seed, RowShape shape) {
  Random random(seed);
  // Distinct counts as short too: its rows are built on short rows and share the short
  // organisations.
  const bool isShort = shape != RowShape::Benchmark;
  const std::vector<std::string> organisations =
      isShort ? ShortOrganisations(random) : Organisations(random);
  tools::mkdb::TableData table;
  table.name = "tel";
  // The order here must match the order in which RowOf and ShortRowOf add their cells;
  // DistinctRowOf relies on Name being first.
  table.columns = {{"Name"}, {"Work"}, {"Place"}, {"Email"}, {"Mobile"}};
  table.rows.reserve(rows);
  for (std::size_t row = 0; row < rows; ++row) {
    switch (shape) {
      case RowShape::Benchmark:
        table.rows.push_back(RowOf(row, random, organisations));
        break;
      case RowShape::Short:
        table.rows.push_back(ShortRowOf(row, random, organisations));
        break;
      case RowShape::Distinct:
        table.rows.push_back(DistinctRowOf(row, random, organisations));
        break;
    }
  }
  return table;
}

}  // namespace bench
