/*
 * Turns a written maths question into the Chinese words a teacher would say, and sets a flag when
 * part of it could not be read. A Reader folds the characters to one spelling per sign and cuts
 * them into Token values. It then nests bracketed runs into Node trees and renders those trees to
 * text, reading the whole question as a comparison when it holds one ○. Number words come from
 * SpeakNumber, which reads a whole part in groups of four digits joined by 万, 亿 and 万亿. Call read
 * once per Reader: tokenize appends to tokens_, and unknown() clears complete_ as it goes.
 */
#include "text/spokenmaths.h"

#include <QList>
#include <QStringList>

namespace {

// Indexed by digit value. Index 0 is also the 零 placed between digit groups and runs of zeros.
const QString kDigitWords[] = {
    QStringLiteral("零"), QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
    QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("七"),
    QStringLiteral("八"), QStringLiteral("九")};
// Replaces 二 for a counted 2 and for a leading 2 before 千, 万 or 亿.
const QString kLiang = QStringLiteral("两");

// Letters as Chinese maths classes name them, written with characters a Mandarin voice
// reads without switching to another language.
const QString kLetterNames[26] = {
    QStringLiteral("诶"),     QStringLiteral("必"),   QStringLiteral("西"),
    QStringLiteral("迪"),     QStringLiteral("伊"),   QStringLiteral("艾弗"),
    QStringLiteral("吉"),     QStringLiteral("艾尺"), QStringLiteral("艾"),
    QStringLiteral("杰"),     QStringLiteral("开"),   QStringLiteral("艾勒"),
    QStringLiteral("艾姆"),   QStringLiteral("恩"),   QStringLiteral("欧"),
    QStringLiteral("批"),     QStringLiteral("丘"),   QStringLiteral("阿尔"),
    QStringLiteral("艾斯"),   QStringLiteral("提"),   QStringLiteral("优"),
    QStringLiteral("维"),     QStringLiteral("达布留"), QStringLiteral("艾克斯"),
    QStringLiteral("歪"),     QStringLiteral("贼德")};

// Unit abbreviations read as words after a number. Single letters (m, g, s …) stay
// letters: in a letter equation they are unknowns.
struct UnitWord {
    // ASCII abbreviation, matched case-insensitively by readUnit.
    const char* abbreviation;
    // UTF-16 spoken form, put into a Tok::Unit as it is.
    const char16_t* words;
};
// readUnit tries these in order and takes the first whose next character is not a letter. "5kg"
// gives Number 5 then Unit 千克, while "5kgx" falls back to the letters k, g, x.
const UnitWord kUnits[] = {{"km", u"千米"}, {"cm", u"厘米"}, {"dm", u"分米"}, {"mm", u"毫米"},
                           {"kg", u"千克"}, {"ml", u"毫升"}, {"min", u"分钟"}};

// A number before one of these counts things: a lone 2 reads 两 (两个, 两元, 两千克).
const char16_t* const kMeasureWords[] = {
    u"个", u"只", u"本", u"支", u"枝", u"张", u"条", u"件", u"块", u"元", u"角", u"次",
    u"人", u"位", u"名", u"头", u"匹", u"棵", u"朵", u"辆", u"架", u"台", u"根", u"双",
    u"对", u"瓶", u"杯", u"盒", u"包", u"袋", u"箱", u"束", u"把", u"套", u"页", u"天",
    u"周", u"岁", u"倍", u"行", u"排", u"组", u"份", u"层", u"间", u"座", u"所", u"颗",
    u"粒", u"片", u"节", u"段", u"首", u"封", u"堆", u"盘", u"碗", u"桶", u"克", u"公斤",
    u"斤", u"吨", u"米", u"千米", u"厘米", u"分米", u"毫米", u"公里", u"升", u"毫升",
    u"小时", u"分钟", u"秒", u"时", u"分", u"年", u"百", u"千", u"万", u"亿"};
// …unless the word goes on as a name or an ordinal: 二年级, 二分之一.
const char16_t* const kNotCounting[] = {u"年级", u"分之"};

// Token kinds made by tokenize and readSign. An unmatched Close becomes Words in group, so render
// meets no Close.
enum class Tok {
    Number,     // text: the digits
    Plus,
    Minus,
    Times,
    Divide,     // ÷
    Slash,      // "/": a fraction between two numbers, a division otherwise
    Equals,
    Compare,    // text: the words
    Open,       // arg: bracket kind
    Close,
    Letter,     // arg: 0..25
    Unit,       // text: the words
    Power,      // text: the exponent's digits
    Blank,      // □, ?, ___: the number asked for
    Percent,
    PerMille,
    Remainder,  // …… of a division with remainder
    Ratio,
    Circle,     // ○ of a comparison question
    Root,
    Words,      // text: Chinese characters, said as they are
    Pause,
    Unknown,    // left out; holds the place of whatever it was
};

// Stored in Token::arg for Open and Close. openWord and closeWord read any other value as round.
enum Bracket { Round = 0, Square = 1, Curly = 2 };

// Which of text and arg is meaningful depends on kind, as noted on the Tok values.
struct Token {
    Tok kind;
    QString text;
    int arg = 0;
};

// A token, or a bracket with what stands inside it.
struct Node {
    Token tok;
    // Filled by group for an Open, in the order the tokens came. It is empty for any other token.
    QList<Node> inside;  // for Tok::Open
    // False for an Open whose closing bracket never came. renderBracket then says only the opening
    // word before the contents.
    bool closed = true;
};

// The common Chinese characters (and 〇), said as they are. Rarer ones are left out: a
// voice may not know them and spell them in another language.
bool isCjk(char16_t c)
{
    // The CJK Unified Ideographs block plus 〇. Full-width punctuation lies outside it and goes
    // through fold and readSign instead.
    return (c >= 0x4E00 && c <= 0x9FFF) || c == 0x3007;
}

// Full-width forms to their ASCII twins, and the other spellings of the signs to one.
char16_t fold(char16_t c)
{
    // The full-width ASCII block maps by a fixed offset, e.g. ＋ U+FF0B minus 0xFEE0 is '+' U+002B.
    // This is also how （ becomes '(' and ： becomes ':'.
    if (c >= 0xFF01 && c <= 0xFF5E)
        return char16_t(c - 0xFEE0);
    // Many spellings collapse to one sign so readSign has a single case for each. Since 。 becomes
    // '.', "3。5" is read as the decimal 3.5.
    switch (c) {
    case 0x3000: return u' ';
    case 0x00D7: case 0x00B7: case 0x2022: case 0x2219: case 0x22C5: case 0x2715: return u'*';
    case 0x2212: case 0x2013: case 0x2014: return u'-';
    case 0x2236: return u':';
    case 0x3002: case 0xFF61: return u'.';
    case 0x3010: case 0x3014: return u'[';
    case 0x3011: case 0x3015: return u']';
    case 0x2215: case 0x2044: return u'/';
    case 0x2A7E: return 0x2265;  // ⩾ ≥
    case 0x2A7D: return 0x2264;  // ⩽ ≤
    default: return c;
    }
}

// Returns 0..9 for a superscript digit and -1 otherwise. ¹, ² and ³ sit in Latin-1, while ⁴..⁹ lie
// at 0x2074..0x2079, so subtracting 0x2070 gives 4..9.
int superscriptDigit(char16_t c)
{
    switch (c) {
    case 0x2070: return 0;
    case 0x00B9: return 1;
    case 0x00B2: return 2;
    case 0x00B3: return 3;
    default: return (c >= 0x2074 && c <= 0x2079) ? int(c - 0x2070) : -1;
    }
}

bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

class Reader {
public:
    // Folds each UTF-16 unit on its own. Surrogate halves pass through fold unchanged and are
    // dealt with in tokenize.
    explicit Reader(QStringView text)
    {
        folded_.reserve(text.size());
        for (QChar c : text)
            folded_.append(QChar(fold(c.unicode())));
    }

    // Order matters: tokens first, then the bracket tree, then words. A question of signs alone
    // such as "+-" skips rendering and, like any empty speech, gives kUnreadableSpeech with
    // complete false.
    SpokenText read()
    {
        tokenize();
        const QList<Node> tree = group();
        const QString speech = hasOperand() ? tidy(renderTop(tree)) : QString();
        if (speech.isEmpty())
            return {kUnreadableSpeech, false};
        return {speech, complete_};
    }

private:
    void add(Tok kind, const QString& text = {}, int arg = 0) { tokens_.append({kind, text, arg}); }

    // Used to merge runs of Blank, Remainder and Unknown into one token, and to read '?' or a
    // number in context.
    bool lastIs(Tok kind) const { return !tokens_.isEmpty() && tokens_.last().kind == kind; }

    // A single pass in which every branch consumes at least one character. The digit branch comes
    // before readSign, so a '.' followed by a digit is a decimal point, and "3." gives Number 3
    // then a Pause.
    void tokenize()
    {
        const QString& s = folded_;
        const qsizetype n = s.size();
        qsizetype i = 0;
        while (i < n) {
            const char16_t c = s.at(i).unicode();
            const auto at = [&](qsizetype k) -> char16_t { return k < n ? s.at(k).unicode() : 0; };
            // A number may start with '.', so ".5" becomes Number ".5", which SpeakNumber reads as
            // 零点五.
            if (isAsciiDigit(c) || (c == u'.' && isAsciiDigit(at(i + 1)))) {
                qsizetype j = i;
                while (j < n && isAsciiDigit(at(j)))
                    ++j;
                // Takes at most one decimal point. "1.2.3" gives Number "1.2", then the next pass
                // reads ".3" as a second number.
                if (at(j) == u'.' && isAsciiDigit(at(j + 1))) {
                    ++j;
                    while (j < n && isAsciiDigit(at(j)))
                        ++j;
                }
                add(Tok::Number, s.mid(i, j - i));
                i = j;
                continue;
            }
            // A unit is tried only directly after a number. Otherwise the letter is lowercased to
            // its index 0..25, so X and x share a name.
            if (isAsciiLetter(c)) {
                if (lastIs(Tok::Number) && readUnit(i))
                    continue;
                add(Tok::Letter, {}, QChar(c).toLower().unicode() - u'a');
                ++i;
                continue;
            }
            // A run of superscript digits becomes one exponent, e.g. "x²³" gives Power "23".
            if (superscriptDigit(c) >= 0) {
                QString exponent;
                while (i < n && superscriptDigit(at(i)) >= 0)
                    exponent += QChar(u'0' + superscriptDigit(at(i++)));
                add(Tok::Power, exponent);
                continue;
            }
            // A whole run of characters becomes one Words token. countsThings later looks only at
            // its start.
            if (isCjk(c)) {
                qsizetype j = i;
                while (j < n && isCjk(at(j)))
                    ++j;
                add(Tok::Words, s.mid(i, j - i));
                i = j;
                continue;
            }
            // '^' is an exponent only when digits follow. A lone '^' reaches readSign and is
            // unknown.
            if (c == u'^' && isAsciiDigit(at(i + 1))) {
                qsizetype j = i + 1;
                while (j < n && isAsciiDigit(at(j)))
                    ++j;
                add(Tok::Power, s.mid(i + 1, j - i - 1));
                i = j;
                continue;
            }
            // Three or more dots become one Remainder and every following dot is consumed. Two
            // dots give two Pauses, which tidy merges.
            if (c == u'.' && at(i + 1) == u'.' && at(i + 2) == u'.') {
                while (at(i) == u'.')
                    ++i;
                add(Tok::Remainder);
                continue;
            }
            // A surrogate pair counts as one unknown character, while a lone high surrogate skips
            // only itself. A lone low surrogate reaches readSign's default.
            if (QChar::isHighSurrogate(c)) {
                unknown();  // nothing we read lies outside the basic plane
                i += QChar::isLowSurrogate(at(i + 1)) ? 2 : 1;
                continue;
            }
            readSign(c);
            ++i;
        }
    }

    // A unit abbreviation right after a number, not followed by another letter.
    bool readUnit(qsizetype& i)
    {
        // i points at the first letter. On a match i moves past the abbreviation and true is
        // returned, e.g. "3Km" gives Unit 千米.
        for (const UnitWord& unit : kUnits) {
            const QLatin1StringView abbreviation(unit.abbreviation);
            const qsizetype end = i + abbreviation.size();
            // An abbreviation longer than the rest of the text cannot match.
            if (end > folded_.size())
                continue;
            if (folded_.mid(i, abbreviation.size()).compare(abbreviation, Qt::CaseInsensitive) != 0)
                continue;
            if (end < folded_.size() && isAsciiLetter(folded_.at(end).unicode()))
                continue;
            add(Tok::Unit, QString::fromUtf16(unit.words));
            i = end;
            return true;
        }
        return false;
    }

    // Everything tokenize did not take. Spaces and quotes are dropped without marking the result
    // incomplete, but any unlisted character does.
    void readSign(char16_t c)
    {
        switch (c) {
        case u' ': case u'\t': case u'"': case u'\'':
        case 0x201C: case 0x201D: case 0x2018: case 0x2019:
        case 0x300A: case 0x300B: case 0x300C: case 0x300D:
            return;  // nothing to say
        // '.' reaches here only when no digit follows, so it is a sentence end and never a decimal
        // point.
        case u'\r': case u'\n': case u',': case u';': case u'!': case u'.':
        case 0x3001:  // 、
            add(Tok::Pause);
            return;
        case u'+': add(Tok::Plus); return;
        case u'-': add(Tok::Minus); return;
        case u'*': add(Tok::Times); return;
        case 0x00F7: add(Tok::Divide); return;
        case u'/': add(Tok::Slash); return;
        case u'=': add(Tok::Equals); return;
        case u'>': add(Tok::Compare, QStringLiteral("大于")); return;
        case u'<': add(Tok::Compare, QStringLiteral("小于")); return;
        case 0x2265: add(Tok::Compare, QStringLiteral("大于或等于")); return;
        case 0x2264: add(Tok::Compare, QStringLiteral("小于或等于")); return;
        case 0x2260: add(Tok::Compare, QStringLiteral("不等于")); return;
        case 0x2248: add(Tok::Compare, QStringLiteral("约等于")); return;
        case u'(': add(Tok::Open, {}, Round); return;
        case u'[': add(Tok::Open, {}, Square); return;
        case u'{': add(Tok::Open, {}, Curly); return;
        case u')': add(Tok::Close, {}, Round); return;
        case u']': add(Tok::Close, {}, Square); return;
        case u'}': add(Tok::Close, {}, Curly); return;
        // '?' after words closes a sentence. Otherwise it falls through and marks the number asked
        // for, like □ or _.
        case u'?':
            // After words it ends a sentence: 还剩几个？
            if (lastIs(Tok::Words)) {
                add(Tok::Pause);
                return;
            }
            [[fallthrough]];
        case u'_': case 0x25A1: case 0x25A2: case 0x2610:
            // "___" or "□□" gives one Blank, so 几 is said once.
            if (!lastIs(Tok::Blank))
                add(Tok::Blank);
            return;
        case u'%': add(Tok::Percent); return;
        case 0x2030: add(Tok::PerMille); return;
        case 0x2026: case 0x22EF:
            if (!lastIs(Tok::Remainder))
                add(Tok::Remainder);
            return;
        case u':': add(Tok::Ratio); return;
        case 0x25CB: case 0x25EF: add(Tok::Circle); return;
        case 0x221A: add(Tok::Root); return;
        case 0x03C0: add(Tok::Words, QStringLiteral("派")); return;
        case 0x00B0: add(Tok::Words, QStringLiteral("度")); return;
        case 0x2103: add(Tok::Words, QStringLiteral("摄氏度")); return;
        default:
            unknown();
            return;
        }
    }

    // Marks the speech incomplete and keeps a single Unknown per run. render says nothing for it,
    // so the gap is silent.
    void unknown()
    {
        complete_ = false;
        if (!lastIs(Tok::Unknown))
            add(Tok::Unknown);
    }

    // Signs alone are no question: there must be something to count with.
    bool hasOperand() const
    {
        // π, ° and ℃ arrive as Words, so a question holding only "π" still counts as having an
        // operand.
        for (const Token& t : tokens_) {
            if (t.kind == Tok::Number || t.kind == Tok::Letter || t.kind == Tok::Words
                || t.kind == Tok::Blank)
                return true;
        }
        return false;
    }

    // Brackets become nodes holding what they enclose. A closing bracket without its
    // opening one is said as a word; an opening one left open keeps what follows it.
    QList<Node> group() const
    {
        // stack holds one list per open bracket above the top-level list, and opens holds the
        // matching Open tokens. Any close ends the latest open whatever its kind, so "(3]" becomes
        // a round bracket node.
        QList<QList<Node>> stack(1);
        QList<Token> opens;
        for (const Token& t : tokens_) {
            if (t.kind == Tok::Open) {
                stack.append(QList<Node>());
                opens.append(t);
            } else if (t.kind == Tok::Close && !opens.isEmpty()) {
                Node node{opens.takeLast(), stack.takeLast(), true};
                stack.last().append(node);
            } else if (t.kind == Tok::Close) {
                // A closing bracket with no open one before it is spoken as its word.
                stack.last().append(Node{{Tok::Words, closeWord(t.arg)}, {}, true});
            } else {
                stack.last().append(Node{t, {}, true});
            }
        }
        // Unclosed brackets are wrapped innermost first, each with closed false, so "(3+(4" gives
        // two nested nodes.
        while (!opens.isEmpty()) {
            Node node{opens.takeLast(), stack.takeLast(), false};
            stack.last().append(node);
        }
        return stack.first();
    }

    static QString openWord(int kind)
    {
        return kind == Square ? QStringLiteral("左中括号")
               : kind == Curly ? QStringLiteral("左大括号")
                               : QStringLiteral("左括号");
    }
    static QString closeWord(int kind)
    {
        return kind == Square ? QStringLiteral("右中括号")
               : kind == Curly ? QStringLiteral("右大括号")
                               : QStringLiteral("右括号");
    }

    // Slash counts too, so a sign after "/" is read as the start of an operand.
    static bool isBinaryOperator(Tok k)
    {
        return k == Tok::Plus || k == Tok::Minus || k == Tok::Times || k == Tok::Divide
               || k == Tok::Slash;
    }

    // Where a "-" is a sign rather than a subtraction.
    static bool startsOperand(const QList<Node>& seq, qsizetype i)
    {
        if (i == 0)
            return true;
        const Tok prev = seq.at(i - 1).tok.kind;
        return isBinaryOperator(prev) || prev == Tok::Equals || prev == Tok::Compare
               || prev == Tok::Ratio || prev == Tok::Circle || prev == Tok::Pause;
    }

    // Also true for an empty list, so "()" reads as the answer bracket 几. renderBracket relies on
    // this before it touches inside.at(0).
    static bool isOnlyBlanks(const QList<Node>& seq)
    {
        for (const Node& n : seq) {
            if (n.tok.kind != Tok::Blank && n.tok.kind != Tok::Pause)
                return false;
        }
        return true;
    }

    // A round bracket holding words alone, after "＝": how the result is to be given.
    static bool isInstruction(const Node& node)
    {
        return node.tok.kind == Tok::Open && node.closed && node.tok.arg == Round && node.inside.size() == 1
               && node.inside.at(0).tok.kind == Tok::Words;
    }

    // The top level reads a comparison question "3＋2○6" as 比较三加二和六的大小.
    QString renderTop(const QList<Node>& seq)
    {
        qsizetype circle = -1;
        int circles = 0;
        for (qsizetype i = 0; i < seq.size(); ++i) {
            if (seq.at(i).tok.kind == Tok::Circle) {
                circle = i;
                ++circles;
            }
        }
        if (circles == 1 && circle > 0 && circle < seq.size() - 1) {
            const QString left = tidy(render(seq.mid(0, circle)));
            const QString right = tidy(render(seq.mid(circle + 1)));
            if (!left.isEmpty() && !right.isEmpty())
                return QStringLiteral("比较") + left + QStringLiteral("和") + right
                       + QStringLiteral("的大小");
        }
        return render(seq);
    }

    // Some cases consume the nodes after them by moving i forward. kindAt reports Pause past the
    // end, so the end of a list behaves like the end of a line.
    QString render(const QList<Node>& seq)
    {
        QString out;
        for (qsizetype i = 0; i < seq.size(); ++i) {
            const Node& node = seq.at(i);
            const Token& t = node.tok;
            const auto kindAt = [&](qsizetype k) {
                return k < seq.size() ? seq.at(k).tok.kind : Tok::Pause;
            };
            switch (t.kind) {
            case Tok::Number:
                // A fraction needs two numbers around the slash: "3/4" gives 四分之三, but "3/x" gives
                // 三除以艾克斯. "2又3/4" reads the Words 又 between, giving 二又四分之三.
                if (kindAt(i + 1) == Tok::Slash && kindAt(i + 2) == Tok::Number) {
                    out += SpeakFraction({}, t.text, seq.at(i + 2).tok.text);
                    i += 2;
                } else if (kindAt(i + 1) == Tok::Percent) {
                    out += QStringLiteral("百分之") + SpeakNumber(t.text);
                    ++i;
                } else if (kindAt(i + 1) == Tok::PerMille) {
                    out += QStringLiteral("千分之") + SpeakNumber(t.text);
                    ++i;
                } else {
                    // "2个" gives 两个, "2kg" gives 两千克, and "2年级" stays 二年级 because the exclusions
                    // are checked first. "12个" stays 十二, since only a number read exactly as 二
                    // changes.
                    const bool counting =
                        kindAt(i + 1) == Tok::Unit
                        || (kindAt(i + 1) == Tok::Words && countsThings(seq.at(i + 1).tok.text));
                    out += SpeakNumber(t.text, counting ? NumberUse::Counting : NumberUse::Arithmetic);
                }
                break;
            case Tok::Plus:
                out += startsOperand(seq, i) ? QStringLiteral("正") : QStringLiteral("加");
                break;
            case Tok::Minus:
                out += startsOperand(seq, i) ? QStringLiteral("负") : QStringLiteral("减");
                break;
            case Tok::Times: out += QStringLiteral("乘"); break;
            case Tok::Divide:
            case Tok::Slash: out += QStringLiteral("除以"); break;
            // Blanks after ＝ are skipped. If the line then ends, one 几 is said and i jumps past
            // the blanks so they are not read again: "8+5=□" gives 八加五等于几. An answer bracket is
            // not a Blank; renderBracket turns it into 几.
            case Tok::Equals: {
                out += QStringLiteral("等于");
                // "＝" with nothing after it on its line (or only a blank) asks for the result.
                qsizetype end = i + 1;
                while (end < seq.size() && seq.at(end).tok.kind == Tok::Blank)
                    ++end;
                if (end == seq.size() || seq.at(end).tok.kind == Tok::Pause) {
                    out += QStringLiteral("几");
                    i = end - 1;
                } else if (isInstruction(seq.at(end))
                           && (end + 1 == seq.size() || seq.at(end + 1).tok.kind == Tok::Pause)) {
                    // "3/4＝（化成小数）": the result is asked for, in the form the words say.
                    out += QStringLiteral("几，") + seq.at(end).inside.at(0).tok.text;
                    // Skips the instruction bracket, which has just been spoken.
                    i = end;
                }
                break;
            }
            case Tok::Compare:
            case Tok::Unit:
            case Tok::Words: out += t.text; break;
            case Tok::Open: out += renderBracket(node); break;
            case Tok::Close: break;  // grouped away
            // arg is in 0..25 because tokenize builds it from a lowercased ASCII letter.
            case Tok::Letter: out += kLetterNames[t.arg]; break;
            case Tok::Power: out += powerWords(t.text); break;
            case Tok::Blank: out += QStringLiteral("几"); break;
            case Tok::Percent:
            // Reached only when no number stands directly before the sign. Both kinds say the same
            // word here.
            case Tok::PerMille: out += QStringLiteral("百分号"); break;
            case Tok::Remainder: out += QStringLiteral("余"); break;
            // "3:4" gives 三比四, while "计算：3+4" gives 计算，三加四. A colon at the start also becomes a
            // pause.
            case Tok::Ratio:
                // A colon after words ("计算：") only introduces what follows.
                out += (i > 0 && kindAt(i - 1) != Tok::Words && kindAt(i - 1) != Tok::Pause)
                           ? QStringLiteral("比")
                           : QStringLiteral("，");
                break;
            case Tok::Circle: out += QStringLiteral("圆圈"); break;
            case Tok::Root: out += QStringLiteral("根号"); break;
            case Tok::Pause: out += QStringLiteral("，"); break;
            case Tok::Unknown: break;
            }
        }
        return out;
    }

    // "x²" gives 艾克斯的平方. "2^10" gives 二的十次方, because SpeakNumber reads "10" without a leading 一.
    static QString powerWords(const QString& exponent)
    {
        if (exponent == u"2")
            return QStringLiteral("的平方");
        if (exponent == u"3")
            return QStringLiteral("的立方");
        return QStringLiteral("的") + SpeakNumber(exponent) + QStringLiteral("次方");
    }

    // Only the start of the word run is checked, by prefix. The exclusions go first, so 二分之一 is
    // not read as counting even though 分 is a measure word.
    static bool countsThings(const QString& words)
    {
        for (const char16_t* no : kNotCounting) {
            if (words.startsWith(QString::fromUtf16(no)))
                return false;
        }
        for (const char16_t* measure : kMeasureWords) {
            if (words.startsWith(QString::fromUtf16(measure)))
                return true;
        }
        return false;
    }

    // One term of a bracket simple enough to be named by its result: a number, letters
    // after an optional number ("2x"), a fraction, each with an optional power.
    static bool isSimpleTerm(const QList<Node>& seq)
    {
        if (seq.isEmpty())
            return false;
        qsizetype i = 0;
        if (seq.at(0).tok.kind == Tok::Number) {
            ++i;
            if (i + 1 < seq.size() && seq.at(i).tok.kind == Tok::Slash
                && seq.at(i + 1).tok.kind == Tok::Number)
                i += 2;
        }
        while (i < seq.size() && seq.at(i).tok.kind == Tok::Letter)
            ++i;
        if (i == 0)
            return false;
        if (i < seq.size() && seq.at(i).tok.kind == Tok::Power)
            ++i;
        return i == seq.size();
    }

    // Checks run in this order: unclosed, answer bracket, signed simple term, simple term, one
    // operation, literal. "(-3)" gives 负三 because render sees the minus at the start of the inner
    // list.
    QString renderBracket(const Node& node)
    {
        const QList<Node>& inside = node.inside;
        if (!node.closed)
            return openWord(node.tok.arg) + render(inside);
        if (isOnlyBlanks(inside))
            return QStringLiteral("几");  // the answer bracket: 8＋5＝（ ）
        // A bracket around one signed number is only notation: (－3) is 负三.
        if ((inside.at(0).tok.kind == Tok::Minus || inside.at(0).tok.kind == Tok::Plus)
            && isSimpleTerm(inside.mid(1)))
            return render(inside);
        if (isSimpleTerm(inside))
            return render(inside);
        // One operation between two terms is named by its result, as teachers say it:
        // 8×（2＋3） 八乘二与三的和.
        for (qsizetype op = 1; op + 1 < inside.size(); ++op) {
            const Tok k = inside.at(op).tok.kind;
            if (!isBinaryOperator(k) || k == Tok::Slash)
                continue;
            const QList<Node> left = inside.mid(0, op);
            const QList<Node> right = inside.mid(op + 1);
            if (!isSimpleTerm(left) || !isSimpleTerm(right))
                break;
            const QString a = render(left);
            const QString b = render(right);
            switch (k) {
            case Tok::Plus: return a + QStringLiteral("与") + b + QStringLiteral("的和");
            case Tok::Minus: return a + QStringLiteral("与") + b + QStringLiteral("的差");
            case Tok::Times: return a + QStringLiteral("与") + b + QStringLiteral("的积");
            // Only Divide reaches here, since Slash was skipped above.
            default: return a + QStringLiteral("除以") + b + QStringLiteral("的商");
            }
        }
        return openWord(node.tok.arg) + render(inside) + closeWord(node.tok.arg);
    }

    // No pause twice in a row, none at either end.
    static QString tidy(QString s)
    {
        // Drops pauses at the start and any that repeat the one before, then chops trailing ones.
        // Used on the whole speech and on each side of a comparison.
        const QChar pause(u'，');
        QString out;
        out.reserve(s.size());
        for (QChar c : s) {
            if (c == pause && (out.isEmpty() || out.endsWith(pause)))
                continue;
            out.append(c);
        }
        while (out.endsWith(pause))
            out.chop(1);
        return out;
    }

    QString folded_;
    QList<Token> tokens_;
    // Cleared by unknown(). read reports it as SpokenText::complete.
    bool complete_ = true;
};

// One group of four digits (thousands to units), already without leading zeros when it
// is the first group of the number.
QString speakGroup(QStringView four, bool leading)
{
    static const QString units[] = {QStringLiteral("千"), QStringLiteral("百"), QStringLiteral("十"),
                                    QString()};
    QString out;
    bool any = false;
    bool zeroPending = false;
    // Trace for leading "1005": 一千, two zeros set zeroPending, then 零 before 五, giving 一千零五. Zeros
    // at the end are never said.
    for (int k = 0; k < 4; ++k) {
        const int d = four.at(k).unicode() - u'0';
        if (d == 0) {
            zeroPending = any;  // one 零 for a run of zeros between digits
            continue;
        }
        if (zeroPending) {
            out += kDigitWords[0];
            zeroPending = false;
        }
        QString word = kDigitWords[d];
        // Only in the first group, and only before any other digit: "0015" gives 十五 and "2000"
        // gives 两千. In a later group "0015" reads 一十五.
        if (leading && !any && k == 2 && d == 1)
            word.clear();  // 十五, not 一十五
        else if (leading && !any && k == 0 && d == 2)
            word = kLiang;  // 两千
        out += word + units[k];
        any = true;
    }
    return out;
}

// Leading zeros are stripped but the last digit is kept, so "007" reads 七 and "000" reads 零.
QString speakWhole(QStringView digits)
{
    qsizetype start = 0;
    while (start < digits.size() - 1 && digits.at(start) == u'0')
        ++start;
    digits = digits.mid(start);
    if (digits == u"0")
        return kDigitWords[0];
    // Sixteen digits fill at most four groups, so groupUnits is never indexed past 万亿.
    if (digits.size() > 16) {  // a code rather than an amount: digit by digit
        QString out;
        for (QChar c : digits)
            out += kDigitWords[c.unicode() - u'0'];
        return out;
    }
    static const QString groupUnits[] = {QString(), QStringLiteral("万"), QStringLiteral("亿"),
                                         QStringLiteral("万亿")};
    // Pads to a multiple of four, e.g. "12345" becomes "00012345" in two groups, read 一万二千三百四十五.
    const QString padded = QString(int((4 - digits.size() % 4) % 4), u'0') + digits.toString();
    const int groups = int(padded.size() / 4);
    QString out;
    bool started = false;
    bool gap = false;
    for (int g = 0; g < groups; ++g) {
        const QStringView four = QStringView(padded).mid(g * 4, 4);
        const int value = four.toInt();
        const QString& unit = groupUnits[groups - 1 - g];
        // A zero group after a spoken one leaves a gap, so 100000001 gives 一亿, a gap, then 零一:
        // 一亿零一.
        if (value == 0) {
            gap = started;
            continue;
        }
        // A group below 1000 starts with a zero. 10500 gives 一万 then 零五百, and 10015 gives 一万零一十五.
        if (started && (gap || value < 1000))
            out += kDigitWords[0];
        // A first group of exactly 2 before a unit gives 两万 or 两亿. A bare 2 goes through
        // speakGroup as 二.
        if (!started && value == 2 && !unit.isEmpty())
            out += kLiang;  // 两万, 两亿
        else
            out += speakGroup(four, !started);
        out += unit;
        started = true;
        gap = false;
    }
    return out;
}

} // namespace

// Splits at the first dot. A second dot lands in the decimals and fails the digit check, so
// "1.2.3" gives an empty result. "5." reads 五.
QString SpeakNumber(QStringView digits, NumberUse use)
{
    const qsizetype dot = digits.indexOf(u'.');
    const QStringView whole = dot < 0 ? digits : digits.left(dot);
    const QStringView decimals = dot < 0 ? QStringView() : digits.mid(dot + 1);
    if (whole.isEmpty() && decimals.isEmpty())
        return {};
    for (QStringView part : {whole, decimals}) {
        for (QChar c : part) {
            if (!isAsciiDigit(c.unicode()))
                return {};
        }
    }
    QString out = whole.isEmpty() ? kDigitWords[0] : speakWhole(whole);
    // "02个" becomes 两 because speakWhole strips the zero, while "2.5" keeps 二.
    if (use == NumberUse::Counting && decimals.isEmpty() && out == kDigitWords[2])
        out = kLiang;
    if (!decimals.isEmpty()) {
        out += QStringLiteral("点");
        for (QChar c : decimals)
            out += kDigitWords[c.unicode() - u'0'];
    }
    return out;
}

// Each part is checked through SpeakNumber, so a non-digit part makes the whole result empty.
// render passes an empty whole and writes mixed numbers as Words around the fraction.
QString SpeakFraction(QStringView whole, QStringView numerator, QStringView denominator)
{
    const QString n = SpeakNumber(numerator);
    const QString d = SpeakNumber(denominator);
    if (n.isEmpty() || d.isEmpty())
        return {};
    QString out = d + QStringLiteral("分之") + n;
    if (!whole.isEmpty()) {
        const QString w = SpeakNumber(whole);
        if (w.isEmpty())
            return {};
        out = w + QStringLiteral("又") + out;
    }
    return out;
}

SpokenText SpeakArithmetic(QStringView text)
{
    // The limit counts UTF-16 units and is checked before any reading, so a longer text is never
    // read.
    if (text.size() > kMaxSpokenChars)
        return {kUnreadableSpeech, false};
    return Reader(text).read();
}
