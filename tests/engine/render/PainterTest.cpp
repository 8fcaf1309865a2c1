// The software painter's shapes, clip, opacity and text, and PNG files.
#include "Engine/Renderer.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/EngineTesting.h"

using namespace Engine;

namespace {

const Color32 kWhite{255, 255, 255, 255};
const Color32 kRed{255, 0, 0, 255};

// White, unlike the transparent bitmap made without a colour, so an untouched pixel can be told
// from a drawn one.
Bitmap Blank(int w = 40, int h = 40) {
    return Bitmap(w, h, kWhite);
}

// The shape's values are its kind, centre, size, corner radius, line width and colour. A line
// width of 0 fills the shape.
struct ShapeCase {
    const char* name;
    Shape shape;
    // Pixels that must take the colour, and pixels that must stay white.
    std::vector<std::pair<int, int>> inside;
    std::vector<std::pair<int, int>> outside;
};

TEST(PainterTest, EachShapeCoversItsAreaAndNothingElse) {
    const Color red{1, 0, 0, 1};
    // A 20x20 box centred on (20, 20); one unit is one pixel.
    const std::vector<ShapeCase> cases = {
        {"rect",
         {ShapeKind::Rect, {20, 20}, {20, 20}, 0, 0, red},
         {{20, 20}, {10, 10}, {29, 29}},
         {{9, 20}, {20, 31}}},
        {"rounded rect",
         {ShapeKind::RoundedRect, {20, 20}, {20, 20}, 6, 0, red},
         {{20, 20}, {10, 20}, {20, 29}},
         {{10, 10}, {29, 29}, {9, 20}}},
        {"circle",
         {ShapeKind::Circle, {20, 20}, {20, 20}, 0, 0, red},
         {{20, 20}, {11, 20}, {20, 28}},
         {{11, 11}, {28, 28}}},
        {"ellipse",
         {ShapeKind::Circle, {20, 20}, {30, 10}, 0, 0, red},
         {{7, 20}, {32, 19}},
         {{20, 13}, {20, 26}}},
        {"ring",
         {ShapeKind::Ring, {20, 20}, {20, 20}, 0, 4, red},
         {{11, 20}, {20, 28}},
         {{20, 20}, {16, 20}, {11, 11}}},
        {"rect outline",
         {ShapeKind::Rect, {20, 20}, {20, 20}, 0, 3, red},
         {{10, 10}, {20, 11}, {29, 20}},
         {{20, 20}, {15, 15}, {8, 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bitmap for every case, since shapes would otherwise pile up and colour the pixels
        // that must stay white.
        Bitmap image = Blank();
        Painter painter(image);
        painter.Draw(c.shape);
        for (auto [x, y] : c.inside)
            EXPECT_EQ(image.GetPixel(x, y), kRed) << x << "," << y;
        for (auto [x, y] : c.outside)
            EXPECT_EQ(image.GetPixel(x, y), kWhite) << x << "," << y;
    }
}

TEST(PainterTest, EdgesAreBlendedNotJagged) {
    Bitmap image = Blank();
    Painter painter(image);
    // The edge falls through the middle of column 10.
    painter.Draw({ShapeKind::Rect, {20.5f, 20}, {20, 20}, 0, 0, {1, 0, 0, 1}});
    // The box runs from 10.5 to 30.5, so it covers half of this column. Red over white at one half
    // keeps red at 255 and brings green to about 128.
    const Color32 edge = image.GetPixel(10, 20);
    EXPECT_EQ(edge.r, 255);
    EXPECT_NEAR(edge.g, 128, 2);
}

TEST(PainterTest, TransformPlacesRotatesAndScales) {
    Bitmap image = Blank();
    Painter painter(image);
    // Local units of 2 pixels, turned a quarter: a wide bar becomes a tall one.
    painter.SetTransform({0, -2, 20, 2, 0, 20});
    painter.Draw({ShapeKind::Rect, {0, 0}, {8, 1}, 0, 0, {1, 0, 0, 1}});
    EXPECT_EQ(image.GetPixel(20, 12), kRed);
    EXPECT_EQ(image.GetPixel(20, 27), kRed);
    EXPECT_EQ(image.GetPixel(26, 20), kWhite);
    EXPECT_EQ(image.GetPixel(20, 38), kWhite);

    const Affine2D t{0, -2, 20, 2, 0, 20};
    // The point (3, -1) goes to (22, 26), and the inverse must bring it back. Unequal values with
    // different signs would show a swapped axis or a lost sign.
    const Vector2 back = t.Inverse().Apply(t.Apply({3, -1}));
    EXPECT_NEAR(back.x, 3, 1e-5f);
    EXPECT_NEAR(back.y, -1, 1e-5f);
}

TEST(PainterTest, ClipsNestAndKeepPixelsOutside) {
    Bitmap image = Blank();
    Painter painter(image);
    painter.PushClip({0, 0, 20, 40});
    painter.PushClip({10, 10, 30, 10}); // intersected: x 10..20, y 10..20
    // The rectangle covers the whole bitmap, so only the clip can keep a pixel white.
    painter.Draw({ShapeKind::Rect, {20, 20}, {40, 40}, 0, 0, {1, 0, 0, 1}});
    EXPECT_EQ(image.GetPixel(15, 15), kRed);
    EXPECT_EQ(image.GetPixel(25, 15), kWhite);
    EXPECT_EQ(image.GetPixel(15, 25), kWhite);
    painter.PopClip();
    // After the pop the outer clip, x 0 to 20, holds again. Clear obeys it too: (5, 30) turns blue
    // and (25, 30) keeps its white.
    painter.Clear({0, 0, 1, 1});
    EXPECT_EQ(image.GetPixel(5, 30), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(image.GetPixel(25, 30), kWhite);
}

TEST(PainterTest, OpacityAndAlphaBlendOverWhatIsThere) {
    Bitmap image = Blank();
    Painter painter(image);
    painter.SetOpacity(0.5f);
    painter.Draw({ShapeKind::Rect, {10, 10}, {10, 10}, 0, 0, {1, 0, 0, 1}});
    // Opacity stays set between draws and multiplies the colour's alpha. Without this reset the
    // blue below would be drawn at 0.5 * 0.25 = 0.125.
    painter.SetOpacity(1);
    painter.Draw({ShapeKind::Rect, {30, 10}, {10, 10}, 0, 0, {0, 0, 1, 0.25f}});
    const Color32 half = image.GetPixel(10, 10);
    EXPECT_EQ(half.r, 255);
    EXPECT_NEAR(half.g, 128, 1);
    EXPECT_EQ(half.a, 255);
    const Color32 quarter = image.GetPixel(30, 10);
    // A quarter of blue over white leaves red at 255 * 0.75 = 191.
    EXPECT_NEAR(quarter.r, 191, 1);
    EXPECT_EQ(quarter.b, 255);

    // Over a clear picture the colour stays, the alpha is what was drawn.
    Bitmap clear(4, 4);
    // The bitmap starts fully transparent. Its empty pixels must not darken the green, so the
    // result is the full colour with alpha 0.5, stored as 128.
    Painter onClear(clear);
    onClear.Draw({ShapeKind::Rect, {2, 2}, {4, 4}, 0, 0, {0, 1, 0, 0.5f}});
    EXPECT_EQ(clear.GetPixel(1, 1), (Color32{0, 255, 0, 128}));
}

TEST(PainterTest, TextDrawsInsideItsMeasuredBox) {
    if (!Painter::HasFont()) GTEST_SKIP() << "no DejaVu font installed";
    Bitmap image = Blank(200, 60);
    Painter painter(image);
    TextPaint style;
    style.size = 24;
    // Measuring needs no painter or bitmap. The width must equal what DrawText returns, because
    // layout relies on both agreeing.
    const Vector2 box = Painter::MeasureText("Level 1", style);
    ASSERT_GT(box.x, 40);
    ASSERT_GT(box.y, 20);
    const float drawn = painter.DrawText("Level 1", {10, 10}, style);
    EXPECT_FLOAT_EQ(drawn, box.x);
    int inked = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            // Anything not purely white counts as ink, so faint smoothed edges must stay within
            // the box as well.
            if (image.GetPixel(x, y) == kWhite) continue;
            EXPECT_TRUE(x >= 10 && x < 10 + box.x && y >= 10 && y < 10 + box.y) << x << "," << y;
            ++inked;
        }
    // Without this a painter that draws nothing would pass, as the check in the loop would not run
    // once.
    EXPECT_GT(inked, 50);

    // Bold ink is heavier.
    Bitmap bold = Blank(200, 60);
    Painter boldPainter(bold);
    style.bold = true;
    boldPainter.DrawText("Level 1", {10, 10}, style);
    // Adds up how far each pixel's red lies below white. Unlike a count of inked pixels, this also
    // grows when smoothed edges get darker.
    auto darkness = [](const Bitmap& im) {
        long sum = 0;
        for (int y = 0; y < im.Height(); ++y)
            for (int x = 0; x < im.Width(); ++x)
                sum += 255 - im.GetPixel(x, y).r;
        return sum;
    };
    EXPECT_GT(darkness(bold), darkness(image));
}

TEST(PainterTest, PngRoundTripKeepsEveryPixel) {
    Engine::LogCapture logs;
    // The failed save further down logs an error on purpose; it is captured in logs and kept off
    // the console.
    Engine::Debug::SetStderrEnabled(false);
    // Unequal sides show a mix-up of width and height.
    Bitmap image = Blank(17, 9);
    Painter painter(image);
    // The alpha of 0.7 and the curved edge give blended pixel values, not just two flat colours.
    painter.Draw({ShapeKind::Circle, {8, 4}, {10, 6}, 0, 0, {0.2f, 0.6f, 0.4f, 0.7f}});
    // The process id keeps test processes running side by side from writing to the same file.
    const auto file = std::filesystem::path(testing::TempDir()) /
                      ("painter_round_trip_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(image.SavePng(file));
    auto loaded = Bitmap::LoadPng(file);
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->Width(), 17);
    ASSERT_EQ(loaded->Height(), 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 17; ++x)
            ASSERT_EQ(loaded->GetPixel(x, y), image.GetPixel(x, y)) << x << "," << y;

    EXPECT_FALSE(image.SavePng("/nonexistent-dir/frame.png"));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "cannot write"));
    EXPECT_FALSE(Bitmap::LoadPng("/nonexistent-dir/frame.png").has_value());
    Engine::Debug::SetStderrEnabled(true);
}

TEST(PainterTest, PngFromBytesDecodesOnlyWhatIsAPngOfBoundedSize) {
    Bitmap image = Blank(12, 7);
    // One pixel off the diagonal with four different channels shows swapped axes, a changed
    // channel order or a lost alpha.
    image.SetPixel(3, 2, {10, 20, 30, 40});
    const std::string bytes = image.EncodePng();
    // Every PNG file starts with these eight bytes.
    ASSERT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // The bound includes its own value: a width of 12 passes with 12 and is refused with 11 below.
    // It holds for both sides, as the 5x30 picture shows.
    auto decoded = Bitmap::DecodePng(bytes, 12);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->Width(), 12);
    EXPECT_EQ(decoded->Height(), 7);
    EXPECT_EQ(decoded->GetPixel(3, 2), (Engine::Color32{10, 20, 30, 40}));

    struct Case {
        std::string bytes;
        int maxSide;
        const char* what;
    };
    const Case refused[] = {
        {bytes, 11, "wider than the bound"},
        {Blank(5, 30).EncodePng(), 29, "taller than the bound"},
        {"not a picture at all", 4096, "junk"},
        {bytes.substr(0, bytes.size() / 2), 4096, "cut short"},
        {"", 4096, "empty"},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(Bitmap::DecodePng(c.bytes, c.maxSide).has_value()) << c.what;
    // A bitmap without pixels has nothing to encode, so the result is an empty string.
    EXPECT_TRUE(Bitmap().EncodePng().empty());
}

// Each of the four pixels is stretched to about 10x10 in the target. The samples lie near the
// outer corners, away from the middle where neighbouring colours could blend.
TEST(PainterTest, APictureIsStretchedUprightOverItsRectangle) {
    Bitmap picture(2, 2);
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, clear{0, 0, 0, 0};
    picture.SetPixel(0, 0, red);
    picture.SetPixel(1, 0, green);
    picture.SetPixel(0, 1, blue);
    picture.SetPixel(1, 1, clear);
    struct Case {
        Affine2D transform;
        const char* what;
    };
    // Pixels as local units, y down; and the UI's local units, y up from the target's bottom.
    for (const Case& c : {Case{Affine2D{}, "y down"}, Case{Affine2D{1, 0, 0, 0, -1, 40}, "y up"}}) {
        Bitmap target = Blank(40, 40);
        Painter painter(target);
        painter.SetTransform(c.transform);
        painter.DrawBitmap(picture, Rect(10, 10, 20, 20), Color::White());
        EXPECT_EQ(target.GetPixel(12, 12), red) << c.what;
        EXPECT_EQ(target.GetPixel(27, 12), green) << c.what;
        EXPECT_EQ(target.GetPixel(12, 27), blue) << c.what;
        EXPECT_EQ(target.GetPixel(27, 27), kWhite) << c.what << ": a clear pixel leaves the target";
        EXPECT_EQ(target.GetPixel(8, 12), kWhite) << c.what << ": nothing outside the rectangle";
        EXPECT_EQ(target.GetPixel(31, 27), kWhite) << c.what;
    }
    // The tint multiplies each pixel.
    Bitmap target = Blank(40, 40);
    Painter painter(target);
    // An alpha of 0 in the tint makes every pixel transparent, so the target keeps its white.
    painter.DrawBitmap(picture, Rect(10, 10, 20, 20), {1, 1, 1, 0});
    EXPECT_EQ(target.GetPixel(12, 12), kWhite);
}

} // namespace
