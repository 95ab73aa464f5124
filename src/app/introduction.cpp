// The first screen: what the clock shows and how to use the program.
#include <array>
#include <string_view>

#include "app/dialogue.h"

namespace ulm {

namespace {

// Code page 437 texts, each printed from column 10; an empty one is an empty
// row. Umlauts: \x84 ä, \x94 ö, \x81 ü, \x9A Ü, \x98 ÿ; \xA7 º as degree sign.
//
// The odd letters are deliberate: "gr\x9An" (grÜn), "f\x98r" (fÿr) and
// "zuk\x9Anftigen" (zukÜnftigen) are what the clock has always shown, byte for
// byte, and a test holds them. Do not "correct" them to \x81 ü.
constexpr std::array<std::string_view, 28> kIntroductionRows = {
    "",
    "Dieses Programm ist eine Simulation der astronomischen Uhr am ",
    "Rathaus von Ulm. Grundlagen sind aus folgendem Link entnommen:",
    "Beschreibungen der Technik der astronomischen Uhr am Ulmer Rathaus",
    "Wobei der Mondzeiger in diesen Programm richtigerweise pro Tag ",
    "360\xA7/29.5305891 Tage = 12.19075\xA7 (SYNODISCHEN Monat) langsamer",
    "l\x84uft als der Sonnenzeiger (360\xA7/Tag)",
    "Die Orbiten der Erde und des Mondes sind Kreise. Die Uhr zeigt",
    "dadurch zu viele oder zu wenige Finsternisse. Genauigkeit +/-1Tag.",
    "",
    "Bei den Eingaben wird der Standardwert () mit *ENTER* best\x84tigt.",
    "Die Beobachtungszeit ist das aktuelle Datum und 21h GMT",
    "Andere Zeiten k\x94nnen als GMT, jedoch nicht als Lokalzeit,",
    "eingegeben werden (GMT = Mitteleurop\x84ische Winterzeit - 1h).",
    "Bei Sommerzeit:  GMT = Mitteleurop\x84ische Sommerzeit - 2h",
    "",
    "Die Uhr besitzt folgende Zeiger:",
    "- Sonnenzeiger weiss",
    "- Mondzeiger gelb",
    "- Drachenzeiger gr\x9An mit gestrichelter Zone f\x98r totale Finsternisse",
    "Wenn sich beide Sonnen- und Mondzeiger in dieser Zone befinden,",
    "dann findet irgendwo auf der Erde eine totale Finsternis statt.",
    "",
    "Mit der Funktion *bewegen* k\x94nnen die vergangenen oder die ",
    "zuk\x9A"
    "nftigen Finsternisse schnell gefunden werden.",
    "",
    "Sonst befolgen Sie die Anweisungen, viel Spass!",
    "",
};

constexpr int kTextColumn = 10;

}  // namespace

bool show_introduction(Screen& s) {
  for (std::string_view row : kIntroductionRows) {
    if (!row.empty()) advance_to_column(s, kTextColumn);
    print_text(s, row, true);
  }
  // Any number, or Enter alone, starts the program; the value is not used.
  advance_to_column(s, kTextColumn);
  print_text(s,
             "Taste *Enter* dr\x81"
             "cken, um zu starten");
  print_text(s, "? ");
  return answer_number(s, PromptKind::Introduction).has_value();
}

}  // namespace ulm
