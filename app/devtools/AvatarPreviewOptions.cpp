/*
 * Reads the avatar preview's options out of the app's argument list into a plain struct. Texts and
 * paths are taken as given and stay empty when absent, while the two times pass through a check
 * that replaces unusable numbers.
 */
#include "AvatarPreviewOptions.h"

#include <QCommandLineParser>

AvatarPreviewOptions AvatarPreviewOptions::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption say(QStringLiteral("say"), QString(), QStringLiteral("text"));
    const QCommandLineOption demo(QStringLiteral("say-demo"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), QString(),
                                        QStringLiteral("file"));
    const QCommandLineOption at(QStringLiteral("at"), QString(), QStringLiteral("ms"));
    const QCommandLineOption series(QStringLiteral("series"), QString(), QStringLiteral("dir"));
    const QCommandLineOption every(QStringLiteral("every"), QString(), QStringLiteral("ms"));
    const QCommandLineOption clip(QStringLiteral("clip"), QString(), QStringLiteral("mp3"));
    const QCommandLineOption visemes(QStringLiteral("visemes"), QString(), QStringLiteral("json"));
    parser.addOptions({say, demo, screenshot, at, series, every, clip, visemes});
    // The app's other options are not ours: parse what is known, ignore the rest.
    QStringList withProgram = arguments;
    // QCommandLineParser skips the first entry as the program's name, so without this one a
    // leading option would be lost.
    withProgram.prepend(QStringLiteral("koutou"));
    // parse() just returns false on an unknown option, where process() would end the program.
    parser.parse(withProgram);

    // An absent option reads as an empty text, which fails toInt() and gives the fallback, as do
    // "abc" and -5.
    const auto number = [&parser](const QCommandLineOption &option, int fallback) {
        bool ok = false;
        const int value = parser.value(option).toInt(&ok);
        return ok && value >= 0 ? value : fallback;
    };
    AvatarPreviewOptions options;
    options.text = parser.value(say);
    options.demo = parser.isSet(demo);
    options.clipFile = parser.value(clip);
    options.visemesFile = parser.value(visemes);
    options.screenshotFile = parser.value(screenshot);
    options.seriesDir = parser.value(series);
    options.atMs = number(at, 0);
    // A step of 0 passes number() and is raised to 1, so the series moves forward.
    options.everyMs = qMax(1, number(every, 50));
    return options;
}
