// The credential scrambler that hides access, verify and signature codes and context names on the
// wire. The tool and the clinical server must hold the same table; a site that uses another table
// than the built-in one names a file that both read.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace RLQHash {

class ScrambleTable {
public:
    static constexpr int RowCount = 20;

    // The table this program ships with: 20 arrangements of the printable ASCII characters
    // (space to "~") without "^". "^" is left out because the verify-code change joins three
    // scrambled codes with "^", so a scrambled text must never contain one.
    static const ScrambleTable &builtIn();

    // A table file holds 20 lines, each one row; every row is an arrangement of the same set of
    // printable ASCII characters, without repeats and without "^". Anything else is refused with
    // a reason in *error.
    static std::optional<ScrambleTable> fromText(const QString &text, QString *error);
    static std::optional<ScrambleTable> fromFile(const QString &path, QString *error);

    const QString &row(int index) const { return rows[index]; }

    // Maps each character's position in row `from` onto the character at that position in row
    // `to`; characters outside the table pass unchanged.
    QString translate(const QString &text, int from, int to) const;

private:
    explicit ScrambleTable(const QStringList &rows);
    std::array<QString, RowCount> rows;
    // Position of every ASCII character in every row, -1 when it is not in the table.
    std::array<std::array<qint16, 128>, RowCount> positions;
};

// The table ScrambleText and UnscrambleText use; the built-in one until a site's table is set,
// which a program does once at start-up.
const ScrambleTable &currentTable();
void setCurrentTable(const ScrambleTable &table);

} // namespace RLQHash

// Two rows a != b drawn at random; the result is the character 32+a, the text translated from row
// a to row b, and the character 32+b.
QString ScrambleText(const QString &text);
QString ScrambleText(const QString &text, const RLQHash::ScrambleTable &table);

// Reverses ScrambleText. A text too short to carry its two row markers, or whose markers name no
// row, gives the empty text.
QString UnscrambleText(const QString &text);
QString UnscrambleText(const QString &text, const RLQHash::ScrambleTable &table);
