/*
 * Converts label markup to styled text in three passes over one token list: the string is cut into
 * text and tag tokens, closing tags are paired with opening ones, and the tokens are written out
 * in order. Each token keeps its source text, so a tag without a partner can still be shown
 * exactly as typed. Only paired tags become HTML, and all other text goes through the escaping
 * step, so characters from the input cannot form tags of their own.
 */
#include "RichTextMarkup.h"

#include <QList>
#include <QRegularExpression>
#include <cmath>

namespace {

enum class Kind
{
    Text,
    Color,
    Strike,
    FontSize
};

struct Token
{
    Kind kind = Kind::Text;
    bool closing = false;
    QString text;  // the source text of the token
    QString value; // colour or size of an opening tag
    bool matched = false;
};

// The tag that starts at `at`, or a text token of that one character.
Token readToken(const QString &markup, qsizetype at, qsizetype *length)
{
    // Group numbers matter here: the chain of hasCaptured() tests below relies on this order. The
    // closing bracket is part of the pattern, so a colour of four hex digits or a size of five
    // digits fails as a whole instead of matching in part.
    static const QRegularExpression tag(QStringLiteral(
        R"(\[(?:color=(#(?:[0-9A-Fa-f]{3}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{8}))|(/color)|(s)|(/s)|font_size=(\d{1,4})|(/font_size))\])"));
    // Anchoring makes the match begin exactly at `at`. Without it a later tag could be found, and
    // its length would be counted from the wrong place.
    const QRegularExpressionMatch match = tag.match(markup, at, QRegularExpression::NormalMatch,
                                                    QRegularExpression::AnchorAtOffsetMatchOption);
    Token token;
    if (!match.hasMatch()) {
        // Only the bracket is consumed, so a real tag right behind it is still found: "[[s]" gives
        // the text "[" and then a strike tag.
        token.text = markup.mid(at, 1);
        *length = 1;
        return token;
    }
    token.text = match.captured(0);
    *length = token.text.size();
    if (match.hasCaptured(1)) {
        token.kind = Kind::Color;
        token.value = match.captured(1);
    } else if (match.hasCaptured(2)) {
        token.kind = Kind::Color;
        token.closing = true;
    } else if (match.hasCaptured(3)) {
        token.kind = Kind::Strike;
    } else if (match.hasCaptured(4)) {
        token.kind = Kind::Strike;
        token.closing = true;
    } else if (match.hasCaptured(5)) {
        token.kind = Kind::FontSize;
        token.value = match.captured(5);
    } else {
        // A match always captures one of the six groups, so only the closing size tag is left
        // here.
        token.kind = Kind::FontSize;
        token.closing = true;
    }
    return token;
}

QList<Token> tokenize(const QString &markup)
{
    QList<Token> tokens;
    qsizetype at = 0;
    while (at < markup.size()) {
        qsizetype length = 1;
        Token token = markup.at(at) == QLatin1Char('[')
                          ? readToken(markup, at, &length)
                          : Token{Kind::Text, false, markup.mid(at, 1), {}, false};
        // Neighbouring text is merged into one token. Besides saving tokens, this lets escape()
        // see a whole run of spaces, which it could not do one character at a time.
        if (token.kind == Kind::Text && !tokens.isEmpty() && tokens.last().kind == Kind::Text) {
            tokens.last().text += token.text;
        } else {
            tokens.append(token);
        }
        at += length;
    }
    return tokens;
}

// Pairs each closing tag with the innermost open tag when they are of one
// kind; everything left unpaired becomes text.
void pairTags(QList<Token> &tokens)
{
    // Indexes of opening tags still waiting for a partner, innermost last.
    QList<qsizetype> open;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        Token &token = tokens[i];
        if (token.kind == Kind::Text) {
            continue;
        }
        if (!token.closing) {
            open.append(i);
        } else if (!open.isEmpty() && tokens.at(open.last()).kind == token.kind) {
            tokens[open.takeLast()].matched = true;
            token.matched = true;
        }
    }
}

QString openTag(const Token &token, double labelPixelSize)
{
    switch (token.kind) {
    case Kind::Color:
        return QStringLiteral("<font color=\"%1\">").arg(token.value);
    case Kind::Strike:
        return QStringLiteral("<s>");
    case Kind::FontSize:
        return QStringLiteral("<font size=\"%1\">")
            .arg(RichTextMarkup::relativeFontSize(token.value.toDouble(), labelPixelSize));
    case Kind::Text:
        break;
    }
    return {};
}

QString closeTag(Kind kind)
{
    // Colour and size both open a font element, so they share one closing tag.
    return kind == Kind::Strike ? QStringLiteral("</s>") : QStringLiteral("</font>");
}

} // namespace

QString RichTextMarkup::escape(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    // Starts as a null character, so a leading space is written as a plain one.
    QChar previous;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\n':
            out += QLatin1String("<br>");
            break;
        case ' ':
            // Styled text folds runs of spaces; keep every one after the first.
            out += previous == QLatin1Char(' ') ? QStringLiteral("&nbsp;") : QStringLiteral(" ");
            break;
        default:
            out += c;
        }
        // This remembers the source character, not what was written for it, so in a run of three
        // spaces the second and the third both become non-breaking.
        previous = c;
    }
    return out;
}

int RichTextMarkup::relativeFontSize(double pixelSize, double labelPixelSize)
{
    static constexpr double scaling[] = {0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};
    // A label size of zero or less would make every candidate useless, so the default of 40 stands
    // in for it.
    if (labelPixelSize <= 0) {
        labelPixelSize = DefaultLabelPixelSize;
    }
    // Size 3 is the label's own size (factor 1.0), and it remains the answer if no distance
    // compares as smaller, as with a NaN.
    int best = 3;
    double bestDistance = INFINITY;
    for (int i = 0; i < 7; ++i) {
        const double distance = std::abs(labelPixelSize * scaling[i] - pixelSize);
        // For a 40 pixel label the candidates are 28, 32, 40, 48, 60, 80 and 96, so a request for
        // 50 is nearest to 48 and gives 4.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i + 1;
        }
    }
    return best;
}

QString RichTextMarkup::toStyledText(const QString &markup, double labelPixelSize)
{
    QList<Token> tokens = tokenize(markup);
    pairTags(tokens);
    QString out;
    out.reserve(markup.size() + 16);
    for (const Token &token : tokens) {
        // Unmatched tags take the same path as text, written from their source characters.
        if (token.kind == Kind::Text || !token.matched) {
            out += escape(token.text);
        } else if (token.closing) {
            out += closeTag(token.kind);
        } else {
            out += openTag(token, labelPixelSize);
        }
    }
    return out;
}
