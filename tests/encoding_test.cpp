/*
 * Data-driven Qt tests for the two storage helpers: EncodeText turns text into Base64 of its UTF-8
 * bytes, split into 76-character lines, and DecodeText reads stored text back. Each _data method
 * fills a table, and Qt runs its paired method once per row. The round-trip test also gives the
 * decoder the stored form with its breaks turned into spaces or removed, so decoding must not
 * depend on them.
 */
#include "store/encoding.h"

#include <QtTest>

class EncodingTest : public QObject {
    Q_OBJECT
private slots:
    void encodes_data();
    void encodes();
    void decodes_data();
    void decodes();
    void roundTrips_data();
    void roundTrips();
};

void EncodingTest::encodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    // 57 bytes encode to exactly 76 Base64 characters with no padding, one full line, reused below
    // to build the expected multi-line results.
    const QString line76 = QString::fromLatin1(QByteArray(57, 'a').toBase64());
    QTest::addRow("empty") << QString() << QString();
    QTest::addRow("ascii") << "12" << "MTI=";
    QTest::addRow("chinese") << "一年级" << "5LiA5bm057qn";
    // 19 Chinese characters are 57 UTF-8 bytes: exactly one full line, which gets its break.
    QTest::addRow("57_bytes") << QString(19, QChar(0x4E00))
                              << QString::fromLatin1(QString(19, QChar(0x4E00)).toUtf8().toBase64()) + "\r\n";
    // 20 characters are 60 UTF-8 bytes, so 80 digits: the break goes after the first 76, and the
    // short rest gets none.
    QTest::addRow("60_bytes") << QString(20, QChar(0x4E00))
                              << QString::fromLatin1(QString(20, QChar(0x4E00)).toUtf8().toBase64().insert(76, "\r\n"));
    QTest::addRow("two_full_lines") << QString(114, 'a') << line76 + "\r\n" + line76 + "\r\n";
    // 56 bytes also give 76 characters, but the last group is padded; a break follows only a full
    // 57-byte line, so none is added here.
    QTest::addRow("56_bytes_no_break") << QString(56, 'a')
                                       << QString::fromLatin1(QByteArray(56, 'a').toBase64());
    // 113 bytes split as 57 + 56: one full line with its break, then a padded 76-character rest
    // with none.
    QTest::addRow("113_bytes_padded_rest_no_break")
        << QString(113, 'a') << line76 + "\r\n" + QString::fromLatin1(QByteArray(56, 'a').toBase64());
    // A lone high surrogate has no UTF-8 form, so the encoder returns the text as it is.
    QTest::addRow("lone_surrogate_unchanged") << QString(QChar(0xD800)) + "x" << QString(QChar(0xD800)) + "x";
}

void EncodingTest::encodes()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QCOMPARE(EncodeText(text), stored);
}

void EncodingTest::decodes_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("text");
    QTest::addRow("empty") << QString() << QString();
    QTest::addRow("plain") << "5LiA5bm057qn" << "一年级";
    QTest::addRow("crlf_kept") << "5LiA\r\n5bm0\r\n57qn\r\n" << "一年级";
    // Spaces, CRLF and other non-digit characters between the digits are skipped while decoding.
    QTest::addRow("breaks_as_spaces") << "5LiA  5bm0 57qn  " << "一年级";
    QTest::addRow("no_padding") << "MTI" << "12";
    QTest::addRow("padding_and_junk") << "M*T-I=\t=" << "12";
    // The first four digits give the three bytes; one leftover digit cannot make a byte, so it is
    // dropped.
    QTest::addRow("single_leftover_digit_gives_nothing") << "QUJDR" << "ABC";
    // One digit yields zero bytes and so empty text, unlike the padding-only row below, which has
    // no digits and keeps its stored form.
    QTest::addRow("empty_bytes_from_one_digit") << "Q" << "";
    QTest::addRow("two_digits_one_byte") << "QQ" << "A";
    // Plain text whose digits do not decode to UTF-8 comes back as stored.
    QTest::addRow("plain_text_not_utf8") << "abc" << "abc";
    QTest::addRow("chinese_no_digits") << "中文" << "中文";
    QTest::addRow("only_padding") << "==" << "==";
    // Strict UTF-8: overlong forms, encoded surrogates, bytes past U+10FFFF, cut sequences.
    QTest::addRow("overlong_slash") << QString::fromLatin1(QByteArray("\xC0\xAF").toBase64())
                                    << QString::fromLatin1(QByteArray("\xC0\xAF").toBase64());
    QTest::addRow("encoded_surrogate") << QString::fromLatin1(QByteArray("\xED\xA0\x80").toBase64())
                                       << QString::fromLatin1(QByteArray("\xED\xA0\x80").toBase64());
    QTest::addRow("beyond_10FFFF") << QString::fromLatin1(QByteArray("\xF4\x90\x80\x80").toBase64())
                                   << QString::fromLatin1(QByteArray("\xF4\x90\x80\x80").toBase64());
    QTest::addRow("cut_sequence") << QString::fromLatin1(QByteArray("a\xE4\xB8").toBase64())
                                  << QString::fromLatin1(QByteArray("a\xE4\xB8").toBase64());
    // A BOM or a NUL in the decoded bytes is part of the text, not a reason to drop it.
    QTest::addRow("bom_kept") << QString::fromLatin1(QByteArray("\xEF\xBB\xBFx").toBase64())
                              << QString(QChar(0xFEFF)) + "x";
    QTest::addRow("nul_kept") << QString::fromLatin1(QByteArray("a\0b", 3).toBase64())
                              << QString::fromUtf8(QByteArray("a\0b", 3));
}

void EncodingTest::decodes()
{
    QFETCH(QString, stored);
    QFETCH(QString, text);
    QCOMPARE(DecodeText(stored), text);
}

void EncodingTest::roundTrips_data()
{
    QTest::addColumn<QString>("text");
    QTest::addRow("question") << "25＋17＝";
    QTest::addRow("fraction_lines") << " 3 \r\n──\r\n 4 \r\n";
    QTest::addRow("19_chars") << QString(19, QChar(0x4E00));
    QTest::addRow("20_chars") << QString(20, QChar(0x4E00));
    QTest::addRow("long_mixed") << QString("第10套 x＝7 ").repeated(40);
    QTest::addRow("astral") << QString::fromUcs4(U"𠀋𝄞");
}

void EncodingTest::roundTrips()
{
    QFETCH(QString, text);
    // Each text must come back from the stored form as encoded and also from both altered forms
    // below.
    const QString stored = EncodeText(text);
    QCOMPARE(DecodeText(stored), text);
    // However the XML layer kept the stored line breaks.
    QString asSpaces = stored;
    // Each two-character break becomes two spaces, so the string keeps its length while losing
    // every break.
    asSpaces.replace("\r\n", "  ");
    QCOMPARE(DecodeText(asSpaces), text);
    QString without = stored;
    without.remove("\r\n");
    QCOMPARE(DecodeText(without), text);
}

QTEST_GUILESS_MAIN(EncodingTest)
#include "encoding_test.moc"
