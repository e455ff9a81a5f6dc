; A DOS program of the period, as a demo installer on the disc: shows its
; title, then writes what it sees of its drive to C:\PROBEDOS.TXT.
bits 16
cpu 8086

section header start=0
        db 'MZ'
        dw image_end % 512              ; bytes in the last page
        dw (image_end + 511) / 512      ; pages, header included
        dw 0                            ; relocations
        dw header_size / 16             ; header paragraphs
        dw 0x1000                       ; extra paragraphs: a 64 KiB segment
        dw 0xFFFF
        dw 0                            ; SS, relative to the image
        dw 0xFFFE                       ; SP
        dw 0                            ; checksum
        dw start                        ; IP
        dw 0                            ; CS, relative to the image
        dw 0x40                         ; relocation table (empty)
        dw 0                            ; overlay
        times 0x3C - ($ - $$) db 0
        dd 0                            ; no new header: a plain DOS program
header_size equ 0x40

section code start=header_size vstart=0
start:
        mov [cs:psp], ds
        push cs
        pop ds
        push cs
        pop es

        mov ah, 0x09
        mov dx, title
        int 0x21

        mov di, report
        mov si, key_drive
        call append
        mov ah, 0x19
        int 0x21
        mov [drive], al
        add al, 'A'
        mov [pattern], al
        stosb
        mov al, ':'
        stosb
        call newline

        mov si, key_cdrom
        call append
        mov ax, 0x150B
        xor cx, cx
        mov cl, [drive]
        xor bx, bx
        int 0x2F
        mov si, word_no
        cmp bx, 0xADAD
        jne .cd_known
        test ax, ax
        jz .cd_known
        mov si, word_yes
.cd_known:
        call append
        call newline

        mov si, key_label
        call append
        mov ah, 0x1A
        mov dx, dta
        int 0x21
        mov ah, 0x4E
        mov cx, 0x08
        mov dx, pattern
        int 0x21
        jc .no_label
        mov si, dta + 0x1E
        call append_label
.no_label:
        call newline

        mov si, key_path
        call append
        push ds
        mov ds, [psp]
        mov ds, [0x2C]
        xor si, si
.skip_variable:
        cmp byte [si], 0
        je .variables_end
.skip_character:
        lodsb
        test al, al
        jnz .skip_character
        jmp .skip_variable
.variables_end:
        add si, 3                       ; the final NUL and the string count
        call append
        pop ds
        call newline

        mov si, key_cwd
        call append
        mov al, [pattern]
        stosb
        mov al, ':'
        stosb
        mov al, '\'
        stosb
        push si
        mov si, folder
        mov ah, 0x47
        xor dl, dl
        int 0x21
        call append
        pop si
        call newline

        mov ah, 0x3C
        xor cx, cx
        mov dx, probe_file
        int 0x21
        jc .failed
        mov bx, ax
        mov ah, 0x40
        mov cx, di
        sub cx, report
        mov dx, report
        int 0x21
        mov ah, 0x3E
        int 0x21
        mov ah, 0x09
        mov dx, written
        int 0x21
        mov ax, 0x4C00
        int 0x21
.failed:
        mov ah, 0x09
        mov dx, not_written
        int 0x21
        mov ax, 0x4C01
        int 0x21

; Copies the NUL-ended text at DS:SI to ES:DI.
append:
        lodsb
        test al, al
        jz .done
        stosb
        jmp append
.done:
        ret

; A volume label as find-first gives it: up to 11 characters, with a dot
; after the eighth that is not part of the label.
append_label:
        lodsb
        test al, al
        jz .done
        cmp al, '.'
        je append_label
        stosb
        jmp append_label
.done:
        ret

newline:
        mov ax, 0x0A0D
        stosw
        ret

title           db 'GameVolt Cover CD 37 - DOS demo setup', 13, 10, '$'
written         db 'Setup checked its CD; notes in C:\PROBEDOS.TXT', 13, 10, '$'
not_written     db 'Setup cannot write C:\PROBEDOS.TXT', 13, 10, '$'
probe_file      db 'C:\PROBEDOS.TXT', 0
pattern         db '?:\*.*', 0
key_drive       db 'drive=', 0
key_cdrom       db 'cdrom=', 0
key_label       db 'label=', 0
key_path        db 'path=', 0
key_cwd         db 'cwd=', 0
word_yes        db 'yes', 0
word_no         db 'no', 0
image_end       equ header_size + $ - $$

section bss nobits vfollows=code
psp             resw 1
drive           resb 1
dta             resb 128
folder          resb 64
report          resb 512
