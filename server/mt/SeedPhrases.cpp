/*
 * Walks the seed content and feeds its English and Chinese texts to one PhraseTable, which it
 * returns by value. The order of the loops counts: the table keeps the first translation given for
 * a key, so scene lines win over course texts, and earlier units over later ones.
 */
#include "SeedPhrases.h"

#include "SeedData.h"
#include "SeedText.h"

namespace koutou {

PhraseTable phraseTableOf(const SeedData &seed)
{
    PhraseTable table;
    for (const SeedSceneEntry &entry : seed.scenes) {
        for (const PracticeLine &line : entry.scene.lines) {
            table.add(line.en, line.cn);
        }
    }
    for (const LevelCourses &level : seed.courses) {
        for (const CourseUnit &unit : level.units) {
            table.add(unit.title, unit.titleTrans);
            for (const auto *entries : {&unit.words, &unit.sentences}) {
                for (const CourseEntry &entry : *entries) {
                    table.add(entry.text, entry.trans);
                }
            }
            for (const auto *dialog : {&unit.dialogA, &unit.dialogB}) {
                for (std::size_t i = 0; i < dialog->size(); ++i) {
                    const CourseDialogEntry &entry = (*dialog)[i];
                    if (i == 0) {
                        table.add(entry.text, entry.trans); // the header: "Dialog: A family photo"
                        continue;
                    }
                    // The role comes off both sides, so a line is found by its spoken words alone.
                    table.add(seedtext::splitRole(entry.text).content,
                              seedtext::splitRole(entry.trans).content);
                }
            }
        }
    }
    return table;
}

} // namespace koutou
