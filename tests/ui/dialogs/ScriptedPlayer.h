#pragma once

#include "ui/dialogs/PlayerHost.h"

#include <QMap>
#include <QWidget>

// A player control whose movie is whatever the test says: a frame count per path, a current
// frame the test moves, and FSCommand calls the test sends.
class ScriptedPlayer : public QWidget, public PlayerControl {
public:
    explicit ScriptedPlayer(QWidget* parent) : QWidget(parent) {}

    QMap<QString, std::int32_t> framesOf; // paths the player can load, with their frame counts
    QStringList loads;                    // every path set, in order
    QMap<QString, QString> variables;
    std::int32_t version = 0;
    QString name;                // the player's name and version; empty as our own renderer
    bool noCurrentFrame = false; // as the web player: FrameNum answers −1 and ignores a set

    QString Movie() const override { return path_; }
    void Movie(const QString& path) override {
        loads << path;
        path_ = path;
        total_ = framesOf.value(path, 0);
        frame_ = total_ > 0 ? 0 : -1;
        playing_ = total_ > 0;
    }
    std::int32_t Quality() const override { return quality_; }
    void Quality(std::int32_t value) override { quality_ = value; }
    std::int32_t BackgroundColor() const override { return -1; }
    void BackgroundColor(std::int32_t) override {}
    void Play() override { playing_ = total_ > 0; }
    void Stop() override { playing_ = false; }
    std::int32_t FrameNum() const override { return noCurrentFrame ? -1 : frame_; }
    void FrameNum(std::int32_t frame) override {
        if (!noCurrentFrame && frame >= 0 && frame < total_)
            frame_ = frame;
    }
    std::int32_t TotalFrames() const override { return total_; }
    bool IsPlaying() const override { return playing_; }
    bool Loop() const override { return loop_; }
    void Loop(bool value) override { loop_ = value; }
    void OleDraw(QPainter&, const QRect&) override {}
    std::int32_t FlashVersion() const override { return version; }
    QString PlayerName() const override { return name; }
    void SetVariable(const QString& name, const QString& value) override {
        variables[name] = value;
    }

    // The movie sends an FSCommand.
    void Send(const QString& command, const QString& args) { RaiseFSCommand(command, args); }
    // The movie plays on to `frame`.
    void Advance(std::int32_t frame) { frame_ = frame; }

    // Installs a factory making ScriptedPlayers, remembering the last one made in `last`.
    static void Install(ScriptedPlayer** last, QMap<QString, std::int32_t> frames) {
        InstallPlayerFactory([last, frames](QWidget* parent) {
            auto* p = new ScriptedPlayer(parent);
            p->framesOf = frames;
            *last = p;
            return HostedPlayer{p, p};
        });
    }

private:
    QString path_;
    std::int32_t quality_ = 0;
    std::int32_t total_ = 0;
    std::int32_t frame_ = -1;
    bool playing_ = false;
    bool loop_ = true;
};
