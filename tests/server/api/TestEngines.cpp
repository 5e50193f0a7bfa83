/*
 * Stands in for the speech, photo, translation and dialog engines with answers computed only from
 * the arguments or fixed in the code, so a test can predict each reply exactly. makeTestEngines()
 * builds the set and hands one shared EngineCalls to the synthesizer, the scorer and the dialog
 * engine, which note their latest arguments there under its mutex. A test keeps its own pointer to
 * that record and reads it after a request to see what reached the engine.
 */
#include "TestEngines.h"

#include <algorithm>

namespace koutou::test {
namespace {

class TestTts : public TtsEngine
{
public:
    explicit TestTts(std::shared_ptr<EngineCalls> calls) : m_calls(std::move(calls)) {}
    EngineResult<SpeechClip> synthesize(const std::string &text, const std::string &,
                                        double speed) override
    {
        {
            // The inner block releases the mutex before the clip is built, so the lock covers just
            // the shared record.
            std::lock_guard lock(m_calls->mutex);
            m_calls->lastSpeed = speed;
        }
        SpeechClip clip;
        clip.mp3 = {'I', 'D', '3'};
        // The text is carried in the clip itself, so a test can tell which text was spoken: "hi"
        // gives the five bytes I, D, 3, h, i.
        clip.mp3.insert(clip.mp3.end(), text.begin(), text.end());
        clip.sampleRate = 22050;
        clip.visemes = {{"0", 50}, {"1 21", 100}};
        return EngineResult<SpeechClip>::success(clip);
    }

private:
    std::shared_ptr<EngineCalls> m_calls;
};

class TestScorer : public SpeechScorer
{
public:
    explicit TestScorer(std::shared_ptr<EngineCalls> calls) : m_calls(std::move(calls)) {}
    EngineResult<Evaluation> evaluate(const std::vector<std::int16_t> &pcm,
                                      const std::string &reference) override
    {
        {
            std::lock_guard lock(m_calls->mutex);
            // Recorded before the "fail" check, so a failing call leaves its reference in the
            // record too.
            m_calls->lastScoredReference = reference;
        }
        if (reference == "fail") {
            return EngineResult<Evaluation>::failure("the test scorer fails on \"fail\"");
        }
        Evaluation evaluation;
        // The length of the recording sets the score: 8000 samples give total 50, pron 50 and flu
        // 40, and 800 samples give total 5 and flu 0. The cap is applied while the value is still
        // a size_t, so a very long recording cannot overflow the int.
        evaluation.total = static_cast<int>(std::min<std::size_t>(100, pcm.size() / 160));
        evaluation.pron = evaluation.total;
        evaluation.flu = std::max(0, evaluation.total - 10);
        evaluation.text = reference;
        evaluation.displayText = "[color=#00ac73]" + reference + "[/color]";
        return EngineResult<Evaluation>::success(evaluation);
    }

private:
    std::shared_ptr<EngineCalls> m_calls;
};

class TestRecognizer : public SpeechRecognizer
{
public:
    EngineResult<std::string> recognize(const std::vector<std::int16_t> &,
                                        const std::string &) override
    {
        return EngineResult<std::string>::success("i like apples");
    }
};

class TestPhotoReader : public PhotoReader
{
public:
    EngineResult<PhotoText> read(const std::vector<std::uint8_t> &) override
    {
        PhotoText text;
        text.width = 1200;
        text.height = 800;
        text.lines = {TextBox{10, 20, 110, 40, "Hello world"}};
        return EngineResult<PhotoText>::success(text);
    }
    EngineResult<std::vector<ParsedItem>> parse(const std::vector<std::uint8_t> &image,
                                                const std::string &mode) override
    {
        // 0x89 is the first byte of the PNG signature. The result is a success with an empty list,
        // so a caller meets "nothing found" here and not an engine failure. The empty() test has
        // to come first, since image[0] does not exist in an empty image; such an image falls
        // through to the normal items.
        if (!image.empty() && image[0] == 0x89) {
            return EngineResult<std::vector<ParsedItem>>::success({}); // a PNG holds no text
        }
        if (mode == "DIALOG") {
            return EngineResult<std::vector<ParsedItem>>::success(
                {{"A", "Hello"}, {"B", "Hi there"}});
        }
        // Single items have no speaker, so the first field is empty; any mode other than "DIALOG"
        // ends up here.
        return EngineResult<std::vector<ParsedItem>>::success({{"", "apple"}, {"", "banana"}});
    }
};

class TestTranslator : public Translator
{
public:
    EngineResult<std::string> translate(const std::string &english) override
    {
        return EngineResult<std::string>::success("译:" + english);
    }
};

class TestDialog : public DialogEngine
{
public:
    explicit TestDialog(std::shared_ptr<EngineCalls> calls) : m_calls(std::move(calls)) {}
    EngineResult<std::string> answer(const std::string &prompt, const std::string &) override
    {
        return EngineResult<std::string>::success("answer to: " + prompt);
    }
    EngineResult<Exchange> firstExchange(const std::string &, const std::string &) override
    {
        return EngineResult<Exchange>::success(
            {{"Teacher", "What fruit do you like?"}, {"Me", "I like apples."}});
    }
    EngineResult<Exchange> nextExchange(const std::string &,
                                        const std::vector<std::string> &history,
                                        const std::string &said, int, const std::string &) override
    {
        {
            std::lock_guard lock(m_calls->mutex);
            // Replaces the history of the previous call, so a test sees what the latest request
            // passed and not a running total.
            m_calls->lastHistory = history;
        }
        // Saying "apples" brings the question "Why apples?", which shows that the learner's words
        // got through; the suggested answer is fixed.
        return EngineResult<Exchange>::success(
            {{"Teacher", "Why " + said + "?"}, {"Me", "Because they are sweet."}});
    }
    EngineResult<GeneratedScene> sceneFromTopic(const std::string &,
                                                const std::string &topic) override
    {
        // The topic goes into the title, the text and the first line: "fruit" makes the teacher
        // ask "Do you like fruit?". The other fields stay the same for every topic.
        GeneratedScene scene;
        scene.title = "话题：" + topic;
        scene.type = "DIALOG";
        scene.text = "关于 " + topic + " 的对话";
        scene.lines = {{"Teacher", "Do you like " + topic + "?", "你喜欢吗？"},
                       {"Me", "Yes, I do.", "是的。"}};
        scene.sourceSceneId = "hotel-check-in";
        return EngineResult<GeneratedScene>::success(scene);
    }

private:
    std::shared_ptr<EngineCalls> m_calls;
};

} // namespace

// calls must not be null, because three of the engines lock its mutex without checking. They share
// ownership of it, so the record lives as long as either the engines or the test holds it. The
// recognizer, photo reader and translator keep no state and record nothing.
Engines makeTestEngines(const std::shared_ptr<EngineCalls> &calls)
{
    Engines engines;
    engines.tts = std::make_unique<TestTts>(calls);
    engines.scorer = std::make_unique<TestScorer>(calls);
    engines.recognizer = std::make_unique<TestRecognizer>();
    engines.photoReader = std::make_unique<TestPhotoReader>();
    engines.translator = std::make_unique<TestTranslator>();
    engines.dialog = std::make_unique<TestDialog>(calls);
    return engines;
}

} // namespace koutou::test
