#pragma once

namespace qzo {

// Receives the presses of the media control bar's transport buttons; the web view host
// implements it and hands each press to its reading session.
class IMediaControlBarListener
{
public:
    virtual ~IMediaControlBarListener() = default;
    virtual void OnBackClick() = 0;
    virtual void OnForwardClick() = 0;
    virtual void OnPlayPauseClick() = 0;
    virtual void OnUpClick() = 0;
    virtual void OnDownClick() = 0;
};

}  // namespace qzo
