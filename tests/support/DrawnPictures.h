#pragma once

#include <functional>
#include <string>
#include <vector>

// The pictures one frame draws on the recording back end, in the order drawn: each with the file
// its picture was loaded from, the box on the screen that its quad covers and the alpha it was
// tinted with. What a player sees whole is a picture that nothing drawn after it overlaps.
struct DrawnPicture {
    std::string file;
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    float alpha = 1;

    // Whether the two boxes share more than their edges.
    bool Overlaps(const DrawnPicture& other) const;
    // "file at (left, top)-(right, bottom)", for a failure message.
    std::string Describe() const;
};

// Runs draw while every recording picture is labelled with its file ("/" between folders) and the
// calls are traced, and returns its picture draws. Pictures made from pixels or as render targets
// keep the label they had.
std::vector<DrawnPicture> DrawnPictures(const std::function<void()>& draw);
