/*
 * Checks that speaking does nothing without a screen reader, and that an installed listener
 * receives the spoken text and counts as a running reader until it is removed.
 */
#include "ScreenReader.h"

#include <QGuiApplication>
#include <QTest>

class TestScreenReader : public QObject {
    Q_OBJECT
private slots:
    void withoutAScreenReaderNothingIsSpoken() {
        QVERIFY(!ScreenReader::isRunning());
        ScreenReader::speak("nobody hears this"); // must simply do nothing
    }
    void aListenerStandsInForAScreenReader() {
        QStringList spoken;
        ScreenReader::setListener([&](const QString &text) { spoken << text; });
        QVERIFY(ScreenReader::isRunning());
        ScreenReader::speak("Enter the date of the Reminder.");
        QCOMPARE(spoken, QStringList{"Enter the date of the Reminder."});
        // An empty function removes the listener, which refers to the local list and must not
        // outlive it.
        ScreenReader::setListener({});
        QVERIFY(!ScreenReader::isRunning());
        ScreenReader::speak("after");
        QCOMPARE(spoken.size(), 1);
    }
};

QTEST_MAIN(TestScreenReader)
#include "tst_screenreader.moc"
