/*
 * Hides a text by substituting characters between two rows of a table and marks the result with
 * the rows used. ScrambleText draws two different rows, translates from the first to the second
 * and puts a marker character at each end; UnscrambleText reads the markers and translates back.
 * Without an explicit table both use currentTable, which is the built-in one until setCurrentTable
 * replaces it for the whole program. The way back works only because the rows of a table are
 * arrangements of one character set.
 */
#include "RLQHash.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSet>

namespace RLQHash {
namespace {

// Generated once from a shuffled character set; changing a row breaks sign-on against every
// server that holds the old table.
const char *const builtInRows[ScrambleTable::RowCount] = {
    "i4dE0;[SKD?f@uH-w3e\\#ZVg{Rtm6jaIO%sNQ<x'=Pp~My7cL_\"G9}v:U+X/!F*&oCz.qnYk8l|5bBJ$])(rT`>1h2,A W",
    "?M=_$NKExp*W-'+d<]}O7zm[{f.G #w3;JyRsV5HQ|1FT,qbPo6rDl9c/e8(ZLIC2&kt)agu4nB~\"jA!i`\\U0Y@XS%v>h:",
    "Fx7a\\z0R`L9+h}jpq)TwK_|Gd\"lkY:v3P$y-SI45f~.<V&>[n#,W{mMuOc/E!QHJ=C]e1*@i(N2tg%o8UA'r 6Zb?sBDX;",
    "nQ, c)@ge7hw~<>\\;=2B/Pd-{Zyp[k$b}Juz`oXVM0TU#\"a5+*q9EiH1!Kv(8Dxj%&lF:m6tSfAWsO.]IG?Y3'LRN_rC4|",
    "NaMJq}IuE;C@Y=QB\\K'x>$AO[g32lobP1y&~)WGLr<#s_+!8:zpVnDR{tZ`7]TS?\"ikc5HF%U/9de*|4h-(w6v X0.,fmj",
    "cG7DPUWh3XI8g}TxAY `brE)$fm<5uO/*+0\\zC.,qd=o9L2?Mt#~y;HQi&e1kj@:>]RnFBK|\"%w(lVN!4JZ'vspS6-[{a_",
    "7oj_Uxs6 8tk$eO,qu:mP<EwJpGL[1g#h)iy\"5;ZKARQ(zY]XB>aV@?}4rvcTHS%-f.9n&!I~MC`/{F*N\\l'3b|20WdD+=",
    "N1v@&T<l(j\\?#PGVHdO9]A.hW2RQF*+-gr~'B0/fw_>o3;)c{tkECapU!$\"yS[sbm} %Di6Z|8nqY7=K,x45u`ILMzJeX:",
    "AHeBqX25T:M?d$#fP_uoSDpb;V4=!v@y[&{za>k.`/E0-gOYQjc|nL1(6IU\"hZ<+RK\\G~Jt]%,*rw8xiW}9CF')s7l 3Nm",
    "|/CcB=;HaQl%oRbvAkZEu`:pJ~V36N$*X?2PI\"9Lg.mehx<q!8M}]D0-(nsW&4'jd@1T_S[r7wt)U+FOY yiGK\\z5,{#f>",
    "\"c36u|P%./Q=wY5f!GVplBWkJNt2qT)@RH:_z\\#mI'h1+7(Lgj9Fo-][i,0bD;&XAs4? Z{xvS*C>UE<O`e~n}$yKrda8M",
    "Rtx\\IBZg{aersLFcC.G8Y-K`![qPy3@<)>iED=7up_40o(6v#n&2O,j'AJX:f+*k5T|\"S]}~d%;UVNh9HbQWzM1w?m l$/",
    "wd PbIL5=43o>:@vF,hZeOUATr+p_jD6!2Q)\\SKfk0V}(`[*7|%WgHy9YBNxmq;u&G81z$J\".-X<'ni{M]sE#Rcta~?l/C",
    "]qW\\oD,:j{kntce-X/NVSL)m8A_y74Qs<$>F3Px'}!J6G+5uR;iI Kg`p(zOT\"CY0@w[l=9M1.Hv|&~?af*U2%Zbd#rhBE",
    "qm|Eyv\"`5%>wfBx?p]WijKr=VT<&06AJg,Z/kR(8G[H$1\\uQ'bM:S#hL-U_7sXNPn*Yo@z;D.+2!aCF9I}3tc{ed ~l)4O",
    "l Mc2/]:+-[k)C}gZU>u*KoJ`?<9NG.34\\b(Rid~F8n1hzE_|mrILs06e\"@;X=$WtDvQ#xw7yHAq!POS,%&YpjTfB{V5a'",
    "E-Vt<Dm)TNzF* ].Oxnq'w\"i4HZSP#LG9?(_dbo3c`I2pX+hfU$e}vrjA{\\[y;&~KlJB:s5u6@0!/aC%Wg1R8M|7=Y,Qk>",
    "|_#C?H,[g/cdn>$v\\uPEmDb=\"r.My79oFJ:0sU1` {8k6O2N-A)ZtiB&pa'f~xR@4<;Vq5KeL*T]jwhGlY+X!IW3%z}(SQ",
    "CJ|(+<l?rq=c/u'w%7Ro#&2N4ix\\t`6fYH1g-z,@TEKFdVe!D9L.\"Bm~Iay[U:0hk5 sbj)v*]n;8p$S}QX{MW_3OAZGP>",
    "l.we,IhaWN>*8+v_;k#&r-`)EnQtA|PfFX[dH/ qj6yU]\"KxCR9i}c@\\7GY$M%=z2o!Z4<S5'gTVm1O:b~LB(sJu0{3D?p",
};

constexpr QChar excluded = u'^';

bool isTableCharacter(QChar c) {
    return c.unicode() >= 32 && c.unicode() <= 126 && c != excluded;
}

// Set once at start-up, before the first code is scrambled.
std::optional<ScrambleTable> current;

} // namespace

// Checks nothing itself: rowTexts must hold at least RowCount rows of characters below 128, which
// fromText makes sure of for its callers. positions is the inverse of rows: if row 3 holds K at
// index 7, positions[3]['K'] is 7.
ScrambleTable::ScrambleTable(const QStringList &rowTexts) {
    for (int r = 0; r < RowCount; ++r) {
        rows[r] = rowTexts[r];
        positions[r].fill(-1);
        for (int i = 0; i < rows[r].size(); ++i)
            positions[r][rows[r][i].unicode()] = qint16(i);
    }
}

const ScrambleTable &ScrambleTable::builtIn() {
    // Built on first use and kept for the rest of the run, so references to it stay valid.
    static const ScrambleTable table = [] {
        QStringList texts;
        for (const char *row : builtInRows)
            texts << QString::fromLatin1(row);
        return ScrambleTable(texts);
    }();
    return table;
}

std::optional<ScrambleTable> ScrambleTable::fromText(const QString &text, QString *error) {
    QString body = text;
    // Only one final line break is dropped. A further blank line at the end counts as a row, and
    // 21 rows are refused.
    if (body.endsWith(u'\n'))
        body.chop(1);
    QStringList lines = body.split(u'\n');
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    if (lines.size() != RowCount) {
        *error =
            QStringLiteral("a scramble table has %1 rows, this one has %2").arg(RowCount).arg(lines.size());
        return std::nullopt;
    }
    // Row 1 sets the characters that the later rows are compared with. As no row has repeats,
    // equal sets also mean equal length, so a position found in one row exists in every other;
    // translate relies on this when it indexes the target row.
    QSet<QChar> firstSet;
    for (int r = 0; r < RowCount; ++r) {
        QSet<QChar> seen;
        for (QChar c : lines[r]) {
            if (!isTableCharacter(c)) {
                *error = QStringLiteral(
                             "row %1 holds a character that is not printable ASCII or is \"^\" (code %2)")
                             .arg(r + 1)
                             .arg(uint(c.unicode()));
                return std::nullopt;
            }
            if (seen.contains(c)) {
                *error = QStringLiteral("row %1 holds \"%2\" twice").arg(r + 1).arg(c);
                return std::nullopt;
            }
            seen.insert(c);
        }
        if (seen.isEmpty()) {
            *error = QStringLiteral("row %1 is empty").arg(r + 1);
            return std::nullopt;
        }
        if (r == 0)
            firstSet = seen;
        else if (seen != firstSet) {
            *error =
                QStringLiteral("row %1 is not an arrangement of the same characters as row 1").arg(r + 1);
            return std::nullopt;
        }
    }
    return ScrambleTable(lines);
}

std::optional<ScrambleTable> ScrambleTable::fromFile(const QString &path, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the scramble table %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QString reason;
    // Latin-1 turns each byte into one character, so a byte above 127 reaches fromText with its
    // own code and is refused there.
    auto table = fromText(QString::fromLatin1(file.readAll()), &reason);
    if (!table)
        *error = QStringLiteral("the scramble table %1 is malformed: %2").arg(path, reason);
    return table;
}

// As an example with short rows, going from ABC to CAB turns A at position 0 into C and B at
// position 1 into A, so ABBA becomes CAAC. A second call with from and to exchanged gives the text
// back.
QString ScrambleTable::translate(const QString &text, int from, int to) const {
    QString out = text;
    for (QChar &c : out) {
        if (c.unicode() >= 128)
            continue;
        const qint16 pos = positions[from][c.unicode()];
        if (pos >= 0)
            c = rows[to][pos];
    }
    return out;
}

const ScrambleTable &currentTable() {
    return current ? *current : ScrambleTable::builtIn();
}

void setCurrentTable(const ScrambleTable &table) {
    current = table;
}

} // namespace RLQHash

QString ScrambleText(const QString &text) {
    return ScrambleText(text, RLQHash::currentTable());
}

QString ScrambleText(const QString &text, const RLQHash::ScrambleTable &table) {
    auto *random = QRandomGenerator::global();
    const int a = random->bounded(RLQHash::ScrambleTable::RowCount);
    int b = a;
    // Redraws until the rows differ; translating from a row to itself would leave the text
    // unchanged.
    while (b == a)
        b = random->bounded(RLQHash::ScrambleTable::RowCount);
    // Rows 3 and 7 give the markers # and ', codes 35 and 39. With 20 rows the markers run from
    // the space to the digit 3.
    return QChar(32 + a) + table.translate(text, a, b) + QChar(32 + b);
}

QString UnscrambleText(const QString &text) {
    return UnscrambleText(text, RLQHash::currentTable());
}

QString UnscrambleText(const QString &text, const RLQHash::ScrambleTable &table) {
    if (text.size() < 2)
        return {};
    const int a = text.front().unicode() - 32;
    const int b = text.back().unicode() - 32;
    if (a < 0 || a >= RLQHash::ScrambleTable::RowCount || b < 0 || b >= RLQHash::ScrambleTable::RowCount)
        return {};
    // The last marker names the row the text was translated into, so the rows are passed in
    // reverse, b to a. A scrambled empty text also ends here with an empty result, which callers
    // cannot tell from a refused one.
    return table.translate(text.mid(1, text.size() - 2), b, a);
}
