#pragma once
// The popup manager as the scene flow sees it. The shell starts it with the tables and hands it the
// back key; the manager itself lives above the shell, on each scene's "PopupCanvas".
class PopupLayer {
public:
    // Once per scene, after the tables are loaded.
    virtual void InitPopups() = 0;
    // The back key: closes the top popup, or in the lobby asks to quit.
    virtual void OnBackKey(bool inLobby) = 0;

protected:
    ~PopupLayer() = default;
};
