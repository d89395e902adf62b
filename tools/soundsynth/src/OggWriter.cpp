/*
 * Encodes float audio to Ogg Vorbis and puts the file in place only once it has been written
 * completely. Samples enter the encoder in chunks; finished blocks become packets, packets are
 * gathered into pages, and pages go to a temporary file that is finally renamed to the target. The
 * encoder's state sits in one object, so an early return needs no cleanup code of its own.
 */
#include "OggWriter.h"

#include "AudioBuffer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace soundsynth
{

namespace
{

constexpr std::int64_t kChunkFrames = 1024;

// Owns the encoder state so that every exit path releases it.
struct Encoder
{
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // Set once dsp, block and stream are initialised. Until then, as after refused settings, the
    // destructor leaves those three alone.
    bool analysing = false;

    Encoder()
    {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder()
    {
        if (analysing)
        {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        // The info goes last because the dsp state points to it.
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // The library structs own heap memory, so a copy would free it twice.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

// Without flush, pages come out only when the library considers them full enough; with it, a
// partly filled page is forced out too.
void WritePages(ogg_stream_state& stream, std::ofstream& out, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page))
    {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }
}

// One chunk may complete no block or several, so this loops until the encoder asks for more input.
void DrainBlocks(Encoder& e, std::ofstream& out)
{
    ogg_packet packet;
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1)
    {
        // The packet argument is null because packets are collected from the bitrate manager
        // below.
        vorbis_analysis(&e.block, nullptr);
        vorbis_bitrate_addblock(&e.block);
        while (vorbis_bitrate_flushpacket(&e.dsp, &packet))
        {
            ogg_stream_packetin(&e.stream, &packet);
            WritePages(e.stream, out, false);
        }
    }
}

}

bool OggWriter::Write(const std::string& path, const AudioBuffer& buffer, float quality, int serial,
                      const std::string& title, std::string& error)
{
    Encoder e;
    const int channels = buffer.Channels();
    if (vorbis_encode_init_vbr(&e.info, channels, buffer.SampleRate(), quality) != 0)
    {
        error = "the encoder refuses " + std::to_string(channels) + " channels at " +
                std::to_string(buffer.SampleRate()) + " Hz, quality " + std::to_string(quality);
        return false;
    }
    vorbis_comment_add_tag(&e.comment, "TITLE", title.c_str());
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, serial);
    e.analysing = true;

    const std::filesystem::path target(path);
    const std::filesystem::path temporary = target.string() + ".tmp";
    // The temporary file lies beside the target, so the rename stays within one folder.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out)
    {
        error = "cannot open " + temporary.string() + " for writing";
        return false;
    }

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &commentHeader);
    ogg_stream_packetin(&e.stream, &codeHeader);
    // Audio starts on a fresh page, as decoders expect.
    WritePages(e.stream, out, true);

    for (std::int64_t start = 0; start < buffer.Frames(); start += kChunkFrames)
    {
        // The last chunk may be short: 2500 frames go in as 1024, 1024 and 452.
        const std::int64_t count = std::min(kChunkFrames, buffer.Frames() - start);
        float** input = vorbis_analysis_buffer(&e.dsp, static_cast<int>(count));
        for (int c = 0; c < channels; ++c)
        {
            std::copy_n(buffer.Channel(c) + start, count, input[c]);
        }
        vorbis_analysis_wrote(&e.dsp, static_cast<int>(count));
        DrainBlocks(e, out);
    }
    // Writing zero frames marks the end of the input, which lets the encoder release its last
    // blocks.
    vorbis_analysis_wrote(&e.dsp, 0);
    DrainBlocks(e, out);
    WritePages(e.stream, out, true);
    // Closing pushes out buffered bytes, so the check after it also catches a disk that fills up
    // at the very end.
    out.close();
    if (!out)
    {
        error = "writing " + temporary.string() + " failed";
        std::filesystem::remove(temporary);
        return false;
    }
    std::error_code renameError;
    // The rename replaces an existing target, so an older file stays until a complete new one is
    // ready.
    std::filesystem::rename(temporary, target, renameError);
    if (renameError)
    {
        error = "cannot move " + temporary.string() + " to " + path + ": " + renameError.message();
        std::filesystem::remove(temporary);
        return false;
    }
    return true;
}

}
