// The page's audio context run or suspended (src/audio/WebAudio.cpp). Its dependencies are
// the script helpers SDL's audio on the page calls: the context resumed at a gesture, the
// mixer called back for each block of samples.
mergeInto(LibraryManager.library, {
    xiyou_audio_context_run__deps: ['$autoResumeAudioContext', '$dynCall'],
    xiyou_audio_context_run: function(run) {
        var sdl = Module['SDL2'];
        var ctx = sdl && sdl.audioContext;
        if (!ctx) return;
        var done = run ? ctx.resume() : ctx.suspend();
        if (done && done.catch) done.catch(function(err) { console.warn('xiyou: audio context', err); });
    },
});
