// Word accuracy of photo reading: twenty sentences of a first English book
// printed in five fonts at four sizes, read from a clean page and from the
// same page as a phone photo (a 3 degree turn, blur and JPEG quality 60).
// Prints, per font and size, the share of words read right and of sentences
// found whole in sentence mode; goals: 98 % clean, 95 % as a photo.
#include "FontPageRenderer.h"
#include "TesseractPhotoReader.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace koutou::testing;

namespace {

struct Tally
{
    double words = 0;
    int sentencesRight = 0;
    int pages = 0;
};

std::string joined(const koutou::PhotoText &text)
{
    std::string all;
    for (const koutou::TextBox &line : text.lines) {
        all += line.text + " ";
    }
    return all;
}

} // namespace

int main(int argc, char **argv)
{
    // "--show" prints what was read from every page, for finding the
    // misreads; "--font NAME" reads the pages of one font only.
    bool show = false;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--show") {
            show = true;
        } else if (arg == "--font" && i + 1 < argc) {
            only = argv[++i];
        }
    }
    koutou::TesseractPhotoReader reader;
    std::vector<std::string> expected;
    std::string paragraph;
    for (const std::string &sentence : bookSentences()) {
        paragraph += sentence + " ";
        for (const std::string &word : wordsOf(sentence)) {
            expected.push_back(word);
        }
    }
    const int sizes[] = {14, 20, 28, 40};
    const PhotoFlaws phone{3.0, 1, 60};
    Tally clean;
    Tally photo;
    std::printf("%-16s %4s  %13s  %13s\n", "font", "pt", "clean w/s", "photo w/s");
    for (const PageFont &font : pageFonts()) {
        if (!only.empty() && only != font.name) {
            continue;
        }
        for (int points : sizes) {
            FontPageRenderer page(font.file, points);
            if (!page.loaded()) {
                std::fprintf(stderr, "font missing: %s\n", font.file);
                return 1;
            }
            page.addParagraph(paragraph);
            double accuracy[2] = {0, 0};
            int sentences[2] = {0, 0};
            for (int k = 0; k < 2; ++k) {
                Tally &tally = k == 0 ? clean : photo;
                const auto bytes = page.photo(k == 0 ? PhotoFlaws{} : phone);
                const auto read = reader.read(bytes);
                accuracy[k] = read.ok ? wordAccuracy(expected, wordsOf(joined(read.value))) : 0;
                if (show) {
                    std::printf("%s %d %s: %s\n", font.name, points, k == 0 ? "clean" : "photo",
                                joined(read.value).c_str());
                }
                const auto items = reader.parse(bytes, "SENTENCE");
                for (const std::string &sentence : bookSentences()) {
                    for (const auto &item : items.value) {
                        if (item.en == sentence) {
                            ++sentences[k];
                            break;
                        }
                    }
                }
                tally.words += accuracy[k];
                tally.sentencesRight += sentences[k];
                ++tally.pages;
            }
            std::printf("%-16s %4d  %6.1f%% %2d/20  %6.1f%% %2d/20\n", font.name, points,
                        100 * accuracy[0], sentences[0], 100 * accuracy[1], sentences[1]);
        }
    }
    std::printf("%-16s %4s  %6.1f%% %5.1f  %6.1f%% %5.1f\n", "all", "",
                100 * clean.words / clean.pages, double(clean.sentencesRight) / clean.pages,
                100 * photo.words / photo.pages, double(photo.sentencesRight) / photo.pages);
    return 0;
}
