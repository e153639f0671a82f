#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

// The colour slots of a coloured script; 9, the text colour, is everything outside a run.
enum ScriptSlot : std::int32_t {
    kSlotComment = 1,
    kSlotNumber = 2,
    kSlotString = 3,
    kSlotKeyword1 = 4, // groups 1 to 5 are slots 4 to 8
    kSlotText = 9,
};

// A coloured stretch of the script: `length` characters from offset `start`, drawn in `slot`.
struct ColorRun {
    std::int32_t start = 0;
    std::int32_t length = 0;
    std::int32_t slot = kSlotText;
    bool operator==(const ColorRun&) const = default;
};

// The keywords of the five groups, looked up by word: the first keyword in group order and then
// list order that equals the word without regard to case.
class KeywordTable {
public:
    struct Hit {
        QString spelling;       // as the list spells it; as long as the word
        std::int32_t group = 0; // 0 to 4
    };

    void Load(const std::array<QStringList, 5>& groups);
    // None when no keyword matches.
    const Hit* FindKeyword(QStringView word) const;

private:
    // A folded keyword with its hash, taken once: the table never hashes a key again, however
    // long (walking a bucket asks for the hashes of the keys it passes).
    struct Key {
        QString folded;
        std::size_t hash = 0;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const Key& k) const { return k.hash; }
        std::size_t operator()(QStringView folded) const;
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(const Key& a, const Key& b) const { return a.folded == b.folded; }
        bool operator()(QStringView a, const Key& b) const { return a == b.folded; }
        bool operator()(const Key& a, QStringView b) const { return a.folded == b; }
    };
    std::unordered_map<Key, Hit, KeyHash, KeyEqual> byFolded_;
    qsizetype longest_ = 0; // no longer word can be a keyword
};

// Whether `c` ends a word of the script: a separator, a quote, "/" or "*".
bool EndsScriptWord(char16_t c);

// One colouring pass over a script whose lines end with CR LF.
struct ColorizedScript {
    QString text;                 // the script with keywords respelled as their lists spell them
    std::vector<ColorRun> runs;   // in text order, disjoint
    std::int32_t includeNote = 0; // offset of a leading "#include" or "#file"
    bool startsWithDirective = false;
    bool includeOnly = false; // that directive is the script's only word
};

ColorizedScript ColorizeScript(const QString& text, const KeywordTable& keywords);
