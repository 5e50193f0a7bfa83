#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

namespace tesseract {
class TessBaseAPI;
}

namespace koutou {

// A few initialised recognisers shared by all requests. A recogniser serves
// one photo at a time, so each request borrows one for the length of its work;
// more recognisers than maxInstances are never created.
class TesseractPool
{
public:
    // dataPath empty: the installed language data. language: e.g. "eng".
    TesseractPool(std::string dataPath, std::string language, int maxInstances);
    ~TesseractPool();
    TesseractPool(const TesseractPool &) = delete;
    TesseractPool &operator=(const TesseractPool &) = delete;

    class Lease
    {
    public:
        Lease() = default;
        Lease(TesseractPool *pool, std::unique_ptr<tesseract::TessBaseAPI> api);
        Lease(Lease &&other) noexcept;
        Lease &operator=(Lease &&other) noexcept;
        ~Lease();

        tesseract::TessBaseAPI *api() const { return m_api.get(); }
        explicit operator bool() const { return m_api != nullptr; }

    private:
        void giveBack();
        TesseractPool *m_pool = nullptr;
        std::unique_ptr<tesseract::TessBaseAPI> m_api;
    };

    // Waits for a free recogniser, creating one while fewer than the maximum
    // exist. An empty lease when the language data cannot be loaded.
    Lease acquire();

    // Tesseract keeps some settings process-wide, and starting a recogniser
    // writes them: recognition holds this shared, starting one holds it alone.
    static std::shared_lock<std::shared_mutex> recognising();

    int maxInstances() const { return m_maxInstances; }

private:
    std::unique_ptr<tesseract::TessBaseAPI> createInstance() const;
    static std::shared_mutex &processWideSettings();
    void giveBack(std::unique_ptr<tesseract::TessBaseAPI> api);

    const std::string m_dataPath;
    const std::string m_language;
    const int m_maxInstances;

    mutable std::mutex m_mutex;
    std::condition_variable m_returned;
    std::vector<std::unique_ptr<tesseract::TessBaseAPI>> m_idle;
    int m_created = 0;
};

} // namespace koutou
