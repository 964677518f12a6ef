#include "engine/title_filter.h"

#include <gtest/gtest.h>

namespace tx {
namespace {

struct FilterCase {
    const char* filter;
    const char* title;
    bool matches;
};

TEST(TitleFilter, MatchesAnyEntryWithoutRegardToCaseInAnyScript) {
    const FilterCase cases[] = {
        {"bank", "My BANK - Browser", true},
        {"Bank;mail", "Inbox - Mail", true},
        {"bank;mail", "Editor", false},
        {"  bank ; ", "Editor", false},
        {"bank;;mail", "Editor", true},  // the empty entry between two ";" matches every title
        {"bank;", "", false},
        {"", "Editor", false},
        {"   ", "Editor", false},
        {";", "Editor", true},
        {"Überweisung", "Überweisung - Bank", true},
        {"ÜBERWEISUNG", "überweisung - Bank", true},
        {"БАНК", "мой банк", true},
        {"банк;почта", "ПОЧТА - Входящие", true},
        {"банк", "Банкомат", true},
        {"банк", "Редактор", false},
        {"ΛΟΓΑΡΙΑΣΜΟΣ", "λογαριασμος", true},  // capital and final small sigma
        {"STRASSE", "Hauptstraße 5", true},
        {"İstanbul", "İSTANBUL", true},
        {"\xFF", "\xFF", true},
        {"bank", "My \xFF BANK \xC3", true},
    };
    for (const FilterCase& c : cases) {
        EXPECT_EQ(TitleMatchesFilter(c.filter, c.title), c.matches)
            << '"' << c.filter << "\" vs \"" << c.title << '"';
    }
}

}  // namespace
}  // namespace tx
