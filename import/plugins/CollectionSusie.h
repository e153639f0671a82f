#pragma once

#include "core/LocalMemory.h"
#include "core/vb/KeyedCollection.h"
#include "import/plugins/clsSusie.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// The loaded plug-ins of one folder, keyed by file name (without letter case), those with fewer
// logged faults first; picks the plug-in that takes a file. Creating it counts a plug-in call
// that ended the previous run. Failures of single steps are skipped; nothing is raised but the
// collection's own errors of Item and Remove.
class CollectionSusie {
public:
    CollectionSusie();

    // Loads and inserts one plug-in; true when added. A file that another user placed or can
    // change is not loaded but kept in Refused. Raises when the stored date-time of the
    // plug-in's counters cannot be read.
    bool Add(const QString& path, const QString& tag, bool pictureOnly);
    // A plug-in file refused, by its file name, and why, as the plug-in list shows it.
    struct Refusal {
        QString name;
        QString reason;
    };
    const std::vector<Refusal>& Refused() const { return m_refused; }
    void Remove(std::int32_t index) { m_items.Remove(index); }
    void Remove(const QString& key) { m_items.Remove(key); }
    void RemoveAll() { m_items.Clear(); }
    // None when the collection is empty.
    std::shared_ptr<clsSusie> Item(std::int32_t index) const;
    std::shared_ptr<clsSusie> Item(const QString& key) const;
    std::int32_t Count() const { return m_items.Count(); }
    template <typename F>
    void ForEach(F&& f) const {
        m_items.ForEach(f);
    }
    void AutoUnload(bool value) { m_AutoUnload = value; }
    bool AutoUnload() const { return m_AutoUnload; }
    void ScanAllSPI(bool value) { m_ScanAllSPI = value; }
    bool ScanAllSPI() const { return m_ScanAllSPI; }
    std::int32_t LastPluginNumber() const { return m_LastPluginNumber; }
    // Adds every "*.spi" of the folder (any letter case); returns Count.
    std::int32_t AddSPI(const QString& folder, bool pictureOnly, const QString& tag);
    // The plug-in that takes the file, left registered in it; none when no plug-in takes it.
    std::shared_ptr<clsSusie> SetFile(const QString& file, std::int32_t firstPosition);
    std::shared_ptr<clsSusie> SetMemoryHandle(LocalMemory::Handle handle, const QString& fileName,
                                              std::int32_t firstPosition);
    std::int32_t Compact();
    std::int32_t GetInMemorySPICount() const;
    std::int32_t UnloadFile();
    QString GetCommonDialogString() const;
    bool IsSupportedExt(const QString& file) const;

private:
    static bool FileExists(const QString& file);
    // Counts the plug-in call a previous run died in, and drops its record; true when there was one.
    static bool RecoverCallLog();

    vb::KeyedCollection<std::shared_ptr<clsSusie>> m_items;
    bool m_ScanAllSPI = false;
    std::int32_t m_LastPluginNumber = 0;
    bool m_AutoUnload = false;
    std::vector<Refusal> m_refused;
};
